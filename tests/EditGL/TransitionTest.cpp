// Transitions between two media clips of a group: the template time at
// each point of the transition, the two clips' pictures in the template's
// inputs, the layer stretched over the composite, and what a removed or
// replaced package leaves in the render graph.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <memory>
#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/effects/KYTransitionEffectImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/TransformManager.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::TransitionPackage;

namespace {

// A red clip of 10 s followed by a blue one, overlapping by the transition.
class Transition : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    KYZUResource package(const TransitionPackage& description) {
        return KYZUResource(KYZUResourceTypeTransition,
                            kytest::writePackage(mDir, "t" + std::to_string(mPackages++), description));
    }

    KYMediaTrackImpl* twoClips(EditTestProject& project, const KYZUResource& transition, double seconds) {
        KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
        auto* outgoing = dynamic_cast<KYMediaTrackImpl*>(project.fullFrame(group, kytest::kRed, 10.0));
        project.fullFrame(group, kytest::kBlue, 10.0);
        EXPECT_NE(outgoing, nullptr);
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        EXPECT_TRUE(outgoing->setTransition(transition, seconds, &error));
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        group->arrangeTracks(true);
        return outgoing;
    }

    // Sources of the project, without the composite's own for showing a
    // transition's result.
    size_t pooledSources(EditTestProject& project) {
        size_t count = 0;
        for (const auto& entry : project.manager().internal()->renderManager()->sources()) {
            if (entry.first.rfind("transition_", 0) != 0) ++count;
        }
        return count;
    }

    KYVideoEngine::Core::RenderManager* root(EditTestProject& project) {
        return project.manager().internal()->renderManager();
    }

    kytest::TempDir mDir;
    int mPackages = 0;
};

}  // namespace

TEST_F(Transition, TheTemplatePlaysOverTheLastSecondsOfTheOutgoingClip) {
    // A project at 50 fps; the 2 s template runs at 25 fps, its picture is
    // the incoming clip by a share of frame / 49.
    EditTestProject project(64, 36, 50);
    KYMediaTrackImpl* outgoing = twoClips(project, package(TransitionPackage{}), 1.0);
    struct Case {
        double transition;
        double at;
        double templateSeconds;
    };
    const Case cases[] = {
        {1.0, 9.0, 0.0}, {1.0, 9.5, 1.0}, {1.0, 9.98, 1.96}, {0.5, 9.5, 0.0}, {0.5, 9.76, 1.04},
    };
    for (const Case& c : cases) {
        outgoing->setTransitionDuration(c.transition);
        project.drawAt(c.at);
        KYVideoEngine::Core::RenderComp* main = outgoing->transitionEffect()->mainComp();
        ASSERT_NE(main, nullptr);
        EXPECT_NEAR(main->currentTime().seconds(), c.templateSeconds, 1e-6) << c.transition << " at " << c.at;
        const double share = c.templateSeconds * 25.0 / 49.0;
        const auto blue = static_cast<uint8_t>(std::lround(255.0 * share));
        const auto red = static_cast<uint8_t>(std::lround(255.0 * (1.0 - share)));
        EXPECT_TRUE(kytest::near(project.centre(), kytest::Rgba{red, 0, blue, 255}))
            << c.transition << " at " << c.at;
    }
}

// A transition plays while both clips show: asked longer than the shorter
// clip, it is stored at that clip's length, as the group arranges them and
// as a project reads it back.
TEST_F(Transition, ATransitionLongerThanItsClipsIsStoredAsWhatPlays) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    auto* outgoing = dynamic_cast<KYMediaTrackImpl*>(project.fullFrame(group, kytest::kRed, 3.0));
    KYZUMediaTrack* incoming = project.fullFrame(group, kytest::kBlue, 2.0);
    ASSERT_NE(outgoing, nullptr);
    ASSERT_NE(incoming, nullptr);
    const KYZUResource transition = package(TransitionPackage{});
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    ASSERT_TRUE(outgoing->setTransition(transition, 5.0, &error));
    EXPECT_DOUBLE_EQ(outgoing->transitionDuration(), 2.0);
    outgoing->setTransitionDuration(2.5);
    EXPECT_DOUBLE_EQ(outgoing->transitionDuration(), 2.0);
    outgoing->setTransitionDuration(1.5);
    EXPECT_DOUBLE_EQ(outgoing->transitionDuration(), 1.5);

    // The incoming clip made shorter after: arranging the clips overlaps
    // them by what can play, and the transition keeps that length.
    outgoing->setTransitionDuration(2.0);
    incoming->setDuration(1.0);
    group->arrangeTracks(true);
    EXPECT_DOUBLE_EQ(outgoing->transitionDuration(), 1.0);
    EXPECT_DOUBLE_EQ(incoming->startTime(), 2.0);

    // A clip alone in no group lasts the transition at most its own length.
    KYZUMediaTrack* alone =
        project.manager().createMediaTrack(project.solid(8, 8, kytest::kGreen), 1.5, &error);
    ASSERT_NE(alone, nullptr);
    ASSERT_TRUE(alone->setTransition(transition, 4.0, &error));
    EXPECT_DOUBLE_EQ(alone->transitionDuration(), 1.5);
}

TEST_F(Transition, TheTemplateIsStretchedOverTheWholeComposite) {
    EditTestProject project(1920, 1080);
    KYMediaTrackImpl* outgoing = twoClips(project, package(TransitionPackage{}), 1.0);
    project.drawAt(9.0);
    KYVideoEngine::Core::RenderAVLayer* layer = outgoing->transitionEffect()->layer();
    ASSERT_NE(layer, nullptr);
    auto* keyframe = layer->transform().keyframeAt(0);
    EXPECT_FLOAT_EQ(keyframe->anchor().x(), 640.0f);
    EXPECT_FLOAT_EQ(keyframe->anchor().y(), 360.0f);
    EXPECT_FLOAT_EQ(keyframe->position().x(), 960.0f);
    EXPECT_FLOAT_EQ(keyframe->position().y(), 540.0f);
    EXPECT_FLOAT_EQ(keyframe->scale().x(), 1.5f);
    EXPECT_FLOAT_EQ(keyframe->scale().y(), 1.5f);
    EXPECT_FLOAT_EQ(keyframe->scale().z(), 1.0f);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1919, 1079}, std::pair{960, 540}}) {
        EXPECT_TRUE(kytest::near(project.pixel(x, y), kytest::kRed)) << x << ", " << y;
    }
}

TEST_F(Transition, TheOutgoingClipsPictureHoldsThatClipAloneWhateverTheFrameBeforeShowed) {
    // Two half-size clips over the centre, and a green track above them
    // that every frame shows: the outgoing picture the transition gets
    // holds no more than its clip, also after a frame that showed all three.
    // (The incoming picture's texture takes the frame's final picture.)
    EditTestProject project(64, 36);
    KYZUTrackGroup* clips = project.manager().addGroupAtIndex(0);
    KYZUTrackGroup* above = project.manager().addGroupAtIndex(1);
    auto* outgoing = dynamic_cast<KYMediaTrackImpl*>(project.fullFrame(clips, kytest::kRed, 10.0));
    KYZUMediaTrack* incoming = project.fullFrame(clips, kytest::kBlue, 10.0);
    ASSERT_TRUE(outgoing && incoming);
    ASSERT_TRUE(outgoing->setTransition(package(TransitionPackage{}), 1.0, nullptr));
    clips->arrangeTracks(true);
    for (KYZUMediaTrack* clip : {static_cast<KYZUMediaTrack*>(outgoing), incoming})
        clip->setScale(0.5f, 0.5f);
    KYZUMediaTrack* green = project.fullFrame(above, kytest::kGreen, 20.0);
    ASSERT_NE(green, nullptr);
    green->setScale(0.25f, 0.25f);
    green->setPosition(8.0f, 4.5f);
    project.drawAt(5.0);
    for (double at : {9.5, 9.6}) {
        project.drawAt(at);
        const KYVideoEngine::Core::GLTexture picture = outgoing->transitionEffect()->firstTexture();
        ASSERT_FALSE(picture.isEmpty());
        const std::vector<uint8_t> pixels = kytest::readTexturePixels(picture.id(), 64, 36);
        // Where the green track lies: nothing; the clip's red in the centre.
        const size_t corner = (static_cast<size_t>(31) * 64 + 8) * 4;
        EXPECT_EQ(pixels[corner + 1], 0) << at;
        EXPECT_EQ(pixels[corner + 3], 0) << at;
        EXPECT_EQ(pixels[(static_cast<size_t>(18) * 64 + 32) * 4], 255) << at;
    }
}

TEST_F(Transition, RemovedAndReplacedTemplatesLeaveTheRenderGraphAtTheNextFrame) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    auto* outgoing = dynamic_cast<KYMediaTrackImpl*>(project.fullFrame(group, kytest::kRed, 10.0));
    project.fullFrame(group, kytest::kBlue, 10.0);
    ASSERT_NE(outgoing, nullptr);
    project.drawAt(9.5);
    const size_t plain = pooledSources(project);

    // Two packages before a frame: only the second stays.
    ASSERT_TRUE(outgoing->setTransition(package(TransitionPackage{}), 1.0, nullptr));
    const std::string firstMain = outgoing->transitionEffect()->mainComp()->name();
    ASSERT_TRUE(outgoing->setTransition(package(TransitionPackage{}), 1.0, nullptr));
    const std::string secondMain = outgoing->transitionEffect()->mainComp()->name();
    ASSERT_NE(firstMain, secondMain);
    group->arrangeTracks(true);
    project.drawAt(9.5);
    EXPECT_EQ(root(project)->findComp(firstMain), nullptr);
    EXPECT_NE(root(project)->findComp(secondMain), nullptr);
    // Two inputs and the shown composition's source.
    EXPECT_EQ(pooledSources(project), plain + 3);

    // Another kind of resource is refused and changes nothing.
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    const std::string held = outgoing->transitionResource()->resourcePath();
    EXPECT_FALSE(outgoing->setTransition(project.solid(4, 4, kytest::kGreen), 2.0, &error));
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    EXPECT_EQ(outgoing->transitionResource()->resourcePath(), held);
    EXPECT_DOUBLE_EQ(outgoing->transitionDuration(), 1.0);

    outgoing->removeTransition();
    EXPECT_FALSE(outgoing->hasTransition());
    EXPECT_DOUBLE_EQ(outgoing->transitionDuration(), 0.0);
    project.drawAt(9.5);
    EXPECT_EQ(root(project)->findComp(secondMain), nullptr);
    EXPECT_EQ(pooledSources(project), plain);
    EXPECT_EQ(outgoing->transitionEffect()->layer(), nullptr);
}

TEST_F(Transition, ATemplateThatCannotShowAnythingLeavesTheClipsPlaceEmpty) {
    struct Case {
        const char* what;
        TransitionPackage description;
    };
    TransitionPackage noMain;
    noMain.hasMainComp = false;
    TransitionPackage noInputs;
    noInputs.namesInputs = false;
    TransitionPackage zeroSize;
    zeroSize.width = 0;
    for (const Case& c : {Case{"no main composition", noMain}, Case{"no size", zeroSize}}) {
        EditTestProject project(64, 36);
        KYMediaTrackImpl* outgoing = twoClips(project, package(c.description), 1.0);
        EXPECT_TRUE(outgoing->hasTransition()) << c.what;
        for (double t : {9.2, 9.6}) {
            project.drawAt(t);
            const kytest::Rgba seen = project.centre();
            EXPECT_FALSE(kytest::near(seen, kytest::kRed)) << c.what;
            EXPECT_FALSE(kytest::near(seen, kytest::kBlue)) << c.what;
        }
    }
    // Without named inputs the template's own assets show (black).
    EditTestProject project(64, 36);
    twoClips(project, package(noInputs), 1.0);
    project.drawAt(9.2);
    EXPECT_TRUE(kytest::near(project.centre(), kytest::kBlack));
}

TEST_F(Transition, AnEffectReadsBackWithItsPackageAndTiming) {
    EditTestProject project(64, 36);
    KYMediaTrackImpl* outgoing = twoClips(project, package(TransitionPackage{}), 1.5);
    KYTransitionEffectImpl* effect = outgoing->transitionEffect();
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    effect->toJson(writer);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, buffer.GetString()));
    ASSERT_TRUE(document["tran"]["pack"].IsObject());
    KYTransitionEffectImpl read(outgoing, document);
    ASSERT_NE(read.resource(), nullptr);
    EXPECT_EQ(read.resource()->resourcePath(), effect->resource()->resourcePath());
    EXPECT_EQ(read.uuid(), effect->uuid());
    EXPECT_DOUBLE_EQ(read.duration(), 1.5);
    EXPECT_EQ(read.followType(), 2);
    EXPECT_EQ(read.extendType(), 2);
    KYTransitionEffectImpl copy(outgoing, *effect);
    ASSERT_NE(copy.resource(), nullptr);
    EXPECT_NE(copy.uuid(), effect->uuid());
    EXPECT_DOUBLE_EQ(copy.duration(), 1.5);
}
