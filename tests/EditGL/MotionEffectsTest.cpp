// Animations and video effects on media tracks: how their templates take
// the track's picture, how they are placed and fitted, how the managers
// choose and chain them, and what they keep in their JSON.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "Render/Edit/effects/KYAnimationEffectImpl.h"
#include "Render/Edit/effects/KYAnimationEffectManager.h"
#include "Render/Edit/effects/KYVideoEffectImpl.h"
#include "Render/Edit/effects/KYVideoEffectManager.h"
#include "Render/Edit/effects/ZuAnimationComp.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ProjectJsonText.h"
#include "tests/support/AnimationPackages.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/MotionPackages.h"

using namespace KYEdit;
using KYVideoEngine::Core::AVSource;
using KYVideoEngine::Core::RenderAVLayer;
using KYVideoEngine::Core::RenderComp;
using KYVideoEngine::Core::TimeUnit;

namespace {

// Red is the picture makeProject gives the track, so a red pixel in these tests means that no
// template's overlay covers that spot. Green and blue are the overlay colours.
const kytest::Rgba kRed{255, 0, 0, 255};
const kytest::Rgba kGreen{0, 255, 0, 255};
const kytest::Rgba kBlue{0, 0, 255, 255};

// The source that the first layer of the template's main composition shows:
// where the template takes its input.
AVSource* templateInput(RenderComp* main) {
    // Each miss gives null: no composition, a composition without layers, or a first layer that is
    // not a RenderAVLayer. A null result therefore says nothing about which of the three it was.
    if (!main || main->layers().empty()) return nullptr;
    auto* layer = dynamic_cast<RenderAVLayer*>(main->layers().front());
    return layer ? layer->source() : nullptr;
}

// A test calls makeProject first, because the helpers that add effects go through mTrack, which is
// null until then. The helpers return the implementation classes, so that a test can look at
// compositions, layers and managers behind the public interface.
class MotionEffects : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on a GL
        // context.
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    // May be called again within one test, as the fitting test does for each case. The new project
    // is built before the assignment destroys the old one, and pointers into the old one, effects
    // included, are dead afterwards. The assertion leaves this helper and not the calling test.
    void makeProject(int width, int height) {
        mProject = std::make_unique<kytest::EditTestProject>(width, height);
        mGroup = mProject->manager().addGroupAtIndex(0);
        // The cast reaches the implementation class, which hands out the effect managers and the
        // source key. The picture lasts 4 s, so times up to there still have a track to draw.
        mTrack = dynamic_cast<KYRenderTrackImpl*>(mProject->fullFrame(mGroup, kRed, 4.0));
        ASSERT_NE(mTrack, nullptr);
    }
    // The running count gives each package a folder of its own (p0, p1, ...), so two effects with
    // the same layout in one test still come from different paths. A mod type other than the
    // animation one makes a video effect resource.
    KYZUResource package(int modType, const kytest::MotionPackage& layout = {}) {
        const std::string name = "p" + std::to_string(mCount++);
        return KYZUResource(
            modType == kytest::kAnimationModType ? KYZUResourceTypeAnimation : KYZUResourceTypeVideoEffect,
            kytest::motionPackage(mDir, name, modType, layout));
    }
    // The add call takes a duration but no start, so the start is set on the finished effect. An
    // effect with start 0.5 and duration 2.0 then covers 0.5 to 2.5 s. Null comes back when the
    // add fails, after the expectation has reported the error code.
    KYAnimationEffectImpl* animation(double start, double duration,
                                     const kytest::MotionPackage& layout = {}) {
        // Starts from a failure code, so the check after the call passes only if the call itself
        // wrote success.
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        auto* made = dynamic_cast<KYAnimationEffectImpl*>(
            mTrack->addAnimationEffect(package(kytest::kAnimationModType, layout), duration, -1, &error));
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        if (made) made->setStartTime(start);
        return made;
    }
    // Works as animation() does, but through the track's video effect list and with the other mod
    // type.
    KYVideoEffectImpl* videoEffect(double start, double duration, const kytest::MotionPackage& layout = {}) {
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        auto* made = dynamic_cast<KYVideoEffectImpl*>(
            mTrack->addVideoEffect(package(kytest::kVideoEffectModType, layout), duration, -1, &error));
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        if (made) made->setStartTime(start);
        return made;
    }
    // The manager that holds the project's compositions and sources by name, used to see when
    // replaced ones are really gone.
    KYVideoEngine::Core::RenderManager* root() { return mProject->manager().internal()->renderManager(); }

    // Members are destroyed in reverse order, so with mDir declared first the package folders
    // outlast the project whose effects were loaded from them.
    kytest::TempDir mDir;
    int mCount = 0;
    std::unique_ptr<kytest::EditTestProject> mProject;
    KYZUTrackGroup* mGroup = nullptr;
    KYRenderTrackImpl* mTrack = nullptr;
};

}  // namespace

TEST_F(MotionEffects, AnAnimationTakesTheTrackPictureThroughATextureSource) {
    makeProject(320, 180);
    kytest::MotionPackage tall;
    // The template's size differs from the 320x180 track on purpose: the input has to report the
    // 720x1280 that the template declares and not the size of the track.
    tall.width = tall.inputWidth = 720;
    tall.height = tall.inputHeight = 1280;
    KYAnimationEffectImpl* effect = animation(0.0, 2.0, tall);
    ASSERT_NE(effect, nullptr);
    AVSource* input = templateInput(effect->mainComp());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->sourceType(), AVSource::kTypeTexture);
    EXPECT_EQ(input->width(false), 720);
    EXPECT_EQ(input->height(false), 1280);
    EXPECT_NE(input->key().find("input"), std::string::npos) << input->key();
    // Adding the effect only prepares the input. The texture id stays 0 until a frame hands over
    // the track's picture, which the second check sees after drawAt.
    EXPECT_EQ(input->texture().id(), 0u);
    mProject->drawAt(0.5);
    EXPECT_NE(input->texture().id(), 0u);

    // A number where the template names its input: it plays without it.
    kytest::MotionPackage numbered;
    numbered.inputKey = "7";
    KYAnimationEffectImpl* plain = animation(0.0, 2.0, numbered);
    ASSERT_NE(plain, nullptr);
    AVSource* solid = templateInput(plain->mainComp());
    ASSERT_NE(solid, nullptr);
    // The first layer now shows a solid of the template, so there is no texture source for a frame
    // to fill.
    EXPECT_EQ(solid->sourceType(), AVSource::kTypeSolid);
}

// The windows are 0 to 2 s and 0.5 to 2.5 s, so at 1.0 s both are active and the manager has to
// choose one.
TEST_F(MotionEffects, TheLaterOfTwoActiveAnimationsIsShown) {
    makeProject(160, 90);
    kytest::MotionPackage green;
    green.width = green.inputWidth = 160;
    green.height = green.inputHeight = 90;
    // Colours in a template are written alpha first: FF, then 00FF00 for green. The blue one,
    // #FF0000FF, would be an opaque red if the alpha came last.
    green.overlayColour = "#FF00FF00";
    kytest::MotionPackage blue = green;
    blue.overlayColour = "#FF0000FF";
    KYAnimationEffectImpl* first = animation(0.0, 2.0, green);
    KYAnimationEffectImpl* second = animation(0.5, 2.0, blue);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    KYAnimationEffectManager* manager = mTrack->animationEffectManager();
    // Read before any frame, so the comparison below shows that the track switches to a host
    // source that already existed and that the frame did not replace it.
    const std::string hostKey = manager->sourceKey();

    mProject->drawAt(1.0);
    // While an animation is active, the track presents the manager's host composition instead of
    // its own picture. The host holds the one layer of the chosen animation, not a layer for each
    // active one.
    EXPECT_EQ(mTrack->sourceKey(), hostKey);
    const std::vector<KYVideoEngine::Core::RenderLayer*> hosted = manager->hostComp()->layers();
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(hosted.front(), second->currentLayer());
    // Both took the picture and their template.
    ASSERT_NE(first->currentLayer(), nullptr);
    // One texture id for both inputs: each template is fed the same track picture. The second does
    // not work on the first one's result, unlike video effects, which chain.
    EXPECT_EQ(templateInput(first->mainComp())->texture().id(),
              templateInput(second->mainComp())->texture().id());
    // The overlay covers the left half of the 160 px width, so x = 40 is blue. At x = 120 the
    // track's red comes through the template.
    EXPECT_TRUE(kytest::near(mProject->pixel(40, 45), kBlue));
    EXPECT_TRUE(kytest::near(mProject->pixel(120, 45), kRed));

    // Past both windows the track shows its own picture again.
    mProject->drawAt(3.0);
    mProject->drawAt(3.5);
    EXPECT_NE(mTrack->sourceKey(), hostKey);
    EXPECT_TRUE(kytest::near(mProject->pixel(40, 45), kRed));
}

// The first half checks the pin, the second the exchange of the host composition. The exchange
// takes two steps: the new host is there at once, the old one leaves the render manager with the
// next frame.
TEST_F(MotionEffects, TheHostCompositionShowsItsPinnedTimeAndIsReplacedOnResize) {
    makeProject(160, 90);
    KYAnimationEffectManager* manager = mTrack->animationEffectManager();
    ZuAnimationComp* host = manager->hostComp();
    ASSERT_NE(host, nullptr);
    const std::string oldName = host->name();
    EXPECT_EQ(oldName.rfind("a_man_", 0), 0u) << oldName;
    EXPECT_NE(manager->sourceKey(), oldName);
    // With 4 s of duration both 1.0 and 3.0 lie inside the composition, so the 1.0 read back comes
    // from the pin and not from a limit at the end.
    host->setDuration(TimeUnit(4.0, host->frameRate()));
    host->pinTime(TimeUnit(1.0, host->frameRate()));
    host->setCurrentTime(TimeUnit(3.0, host->frameRate()));
    EXPECT_NEAR(host->currentTime().seconds(), 1.0, 1e-6);

    // An animation over 0 to 2 s makes the frame at 0.5 use the host, which the last check of the
    // track's source key needs.
    KYAnimationEffectImpl* effect = animation(0.0, 2.0);
    ASSERT_NE(effect, nullptr);
    const std::string oldKey = manager->sourceKey();
    manager->onTrackSizeChanged();
    EXPECT_EQ(manager->hostComp()->name().rfind("anim_manager_", 0), 0u) << manager->hostComp()->name();
    // The old composition is still registered right after the size change. Code that runs between
    // the change and the next frame can therefore still find it by name.
    EXPECT_NE(root()->findComp(oldName), nullptr);
    mProject->drawAt(0.5);
    // The frame removes both halves of the old host, the composition under its name and the source
    // under its separate key, and the track then shows the new source.
    EXPECT_EQ(root()->findComp(oldName), nullptr);
    EXPECT_EQ(root()->findSource(oldKey), nullptr);
    EXPECT_EQ(mTrack->sourceKey(), manager->sourceKey());
}

// With size mode 1 the template keeps its proportions, and with mode 0 each axis is scaled by
// itself. The first case has clashing proportions, the second equal ones, and the third repeats
// the first with stretching.
TEST_F(MotionEffects, AVideoEffectFitsOrStretchesItsTemplate) {
    struct Case {
        int trackWidth, trackHeight, packageWidth, packageHeight;
        const char* sizeAdapt;
        bool fitted;
        // In the first case the 1920 px wide picture goes into a 1080 px wide input: 1080 / 1920 =
        // 0.5625. The template then grows by the larger of 1920 / 1080 and 1080 / 1920, about
        // 1.78, on both axes. The two factors multiply to 1, so the picture ends at its own size.
        // fittedScale is read only where fitted is true.
        float fittedScale, scaleX, scaleY;
    };
    const Case cases[] = {
        {1920, 1080, 1080, 1920, "1", true, 0.5625f, 1920.0f / 1080.0f, 1920.0f / 1080.0f},
        {1080, 1920, 540, 960, "1", false, 0.0f, 2.0f, 2.0f},
        {1920, 1080, 1080, 1920, "0", false, 0.0f, 1920.0f / 1080.0f, 1080.0f / 1920.0f},
    };
    for (const Case& c : cases) {
        makeProject(c.trackWidth, c.trackHeight);
        kytest::MotionPackage layout;
        layout.width = layout.inputWidth = c.packageWidth;
        layout.height = layout.inputHeight = c.packageHeight;
        layout.sizeAdapt = c.sizeAdapt;
        KYVideoEffectImpl* effect = videoEffect(0.0, 2.0, layout);
        ASSERT_NE(effect, nullptr) << c.trackWidth;
        // The template's layer is fitted to the track when a frame takes it.
        mProject->drawAt(0.5);
        AVSource* input = templateInput(effect->mainComp());
        ASSERT_NE(input, nullptr);
        // A fitted input is a composition whose single layer holds the scaled picture. Equal
        // proportions, such as 1080x1920 over 540x960, need no such wrapper even in mode 1.
        EXPECT_EQ(input->sourceType() == AVSource::kTypeComp, c.fitted) << c.trackWidth;
        if (c.fitted) {
            ASSERT_NE(input->comp(), nullptr);
            ASSERT_EQ(input->comp()->layers().size(), 1u);
            EXPECT_NEAR(input->comp()->layers().front()->scaleAt(0).x(), c.fittedScale, 1e-4);
        }
        ASSERT_NE(effect->layer(), nullptr);
        EXPECT_NEAR(effect->layer()->scaleAt(0).x(), c.scaleX, 1e-4) << c.trackWidth << " " << c.sizeAdapt;
        EXPECT_NEAR(effect->layer()->scaleAt(0).y(), c.scaleY, 1e-4) << c.trackWidth << " " << c.sizeAdapt;
    }
}

TEST_F(MotionEffects, AVideoEffectKeepsItsPackageAndSizeModeInItsJson) {
    makeProject(160, 90);
    kytest::MotionPackage extended;
    extended.timeExtend = "2";
    KYVideoEffectImpl* effect = videoEffect(0.0, 2.0, extended);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->extendType(), 2);
    // Sets the effect apart from its package: the JSON now stores 0 while the package still says
    // 2, so the value read back shows which of the two counts.
    effect->setExtendType(0);

    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    effect->toJson(writer);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, buffer.GetString()));
    ASSERT_EQ(document["v_eff"]["s_adapt"].GetInt(), 0);
    EXPECT_EQ(document["base"]["ext_type"].GetInt(), 0);
    // The package's own time extension wins over the stored one.
    KYVideoEffectImpl* read = mTrack->videoEffectManager()->addEffectFromJson(document, -1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->extendType(), 2);
    EXPECT_EQ(read->resource()->resourcePath(), effect->resource()->resourcePath());

    // A stored mode the package does not name: the load fits as the effect
    // did (stretched), and the stored mode stays for the next load.
    kytest::MotionPackage tall;
    // The template is 200 px high against a 90 px track, so a stretched layer gets the vertical
    // scale 90 / 200 = 0.45.
    tall.height = tall.inputHeight = 200;
    KYVideoEffectImpl* stretched = videoEffect(0.0, 2.0, tall);
    ASSERT_NE(stretched, nullptr);
    rapidjson::StringBuffer second;
    KYJsonWriter secondWriter(second);
    stretched->toJson(secondWriter);
    rapidjson::Document stored;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(stored, second.GetString()));
    // Changes the stored text only. The effect that wrote it stays as it was, and the new mode
    // reaches the second effect through the load alone.
    stored["v_eff"]["s_adapt"].SetInt(1);
    KYVideoEffectImpl* adapted = mTrack->videoEffectManager()->addEffectFromJson(stored, -1);
    ASSERT_NE(adapted, nullptr);
    mProject->drawAt(0.5);
    EXPECT_EQ(adapted->sizeAdapt(), 1);
    ASSERT_NE(adapted->layer(), nullptr);
    EXPECT_NEAR(adapted->layer()->scaleAt(0).y(), 90.0f / 200.0f, 1e-4);
}

// Left draws green over the left half and right draws blue over the right half. One frame can show
// both colours only if the second effect works on the first one's output.
TEST_F(MotionEffects, VideoEffectsChainOnEachOthersResult) {
    makeProject(160, 90);
    kytest::MotionPackage left;
    left.width = left.inputWidth = 160;
    left.height = left.inputHeight = 90;
    left.overlayColour = "#FF00FF00";
    kytest::MotionPackage right = left;
    right.overlayColour = "#FF0000FF";
    right.overlayRight = true;
    ASSERT_NE(videoEffect(0.0, 2.0, left), nullptr);
    // A package whose template does not load is held but draws nothing.
    kytest::MotionPackage empty;
    // Zero size keeps the template from loading, yet the add still reports success and returns an
    // effect. Callers have to expect a null layer() on an effect that was added without error.
    empty.width = empty.height = 0;
    KYVideoEffectImpl* held = videoEffect(0.0, 2.0, empty);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->layer(), nullptr);
    // Added after the empty one, so the chain has to pass the first result across an effect that
    // draws nothing.
    ASSERT_NE(videoEffect(0.0, 2.0, right), nullptr);
    KYVideoEffectImpl* later = videoEffect(3.0, 1.0, left);
    ASSERT_NE(later, nullptr);

    mProject->drawAt(0.5);
    // The second pass kept the first one's green on the left.
    EXPECT_TRUE(kytest::near(mProject->pixel(40, 45), kGreen));
    EXPECT_TRUE(kytest::near(mProject->pixel(120, 45), kBlue));
    // An effect outside its window took no frame: its template waits.
    EXPECT_NE(later->layer(), nullptr);
    EXPECT_EQ(later->currentLayer(), nullptr);

    // A longer chain draws without making textures once it drew.
    for (int i = 0; i < 2; ++i) ASSERT_NE(videoEffect(0.0, 2.0, left), nullptr);
    // Five effects now cover this time and four of them have a template. This frame sets up what
    // the longer chain needs, so the counter created after it sees a settled frame at 0.7.
    mProject->drawAt(0.6);
    kytest::GLCallCounter counter;
    mProject->drawAt(0.7);
    EXPECT_EQ(counter.created(kytest::GLCallCounter::Texture), 0u);
}

TEST_F(MotionEffects, ATrackKeepsItsVideoEffectAnimationAndTrackAnimationInItsJson) {
    makeProject(160, 90);
    KYVideoEffectImpl* video = videoEffect(0.0, 2.0);
    KYAnimationEffectImpl* moved = animation(0.5, 1.0);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(moved, nullptr);
    kytest::TrackAnimationPackage motion;
    motion.samples = kytest::linearSamples(10, 1.0f, 0.0f, 0.0f, 90.0f);
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUTrackAnimationEffect* swing = mTrack->addTrackAnimationEffect(
        KYZUResource(KYZUResourceTypeTrackAnimation, kytest::writePackage(mDir, "swing", motion)), 1.5, -1,
        &error);
    ASSERT_NE(swing, nullptr) << error;

    // Read into a project of its own: ids are unique per project.
    kytest::EditTestProject other(160, 90);
    // The cast also turns a failed read into null, so one assertion covers both a null track and
    // one of another class.
    auto* read =
        dynamic_cast<KYRenderTrackImpl*>(kytest::readTrack(other.manager(), kytest::trackJsonOf(mTrack)));
    ASSERT_NE(read, nullptr);
    std::vector<KYZUVideoEffect*> videos;
    read->videoEffects(videos);
    std::vector<KYZUAnimationEffect*> animations;
    read->animationEffects(animations);
    std::vector<KYZUTrackAnimationEffect*> motions;
    read->trackAnimationEffects(motions);
    ASSERT_EQ(videos.size(), 1u);
    ASSERT_EQ(animations.size(), 1u);
    ASSERT_EQ(motions.size(), 1u);
    // The paths come back unchanged, so both projects refer to the same package folders in mDir.
    EXPECT_EQ(videos[0]->resource()->resourcePath(), video->resource()->resourcePath());
    EXPECT_EQ(animations[0]->resource()->resourcePath(), moved->resource()->resourcePath());
    EXPECT_DOUBLE_EQ(animations[0]->startTime(), 0.5);
    EXPECT_EQ(motions[0]->resource()->resourcePath(), swing->resource()->resourcePath());
    // Compared with what the original effect reports, not with the 1.5 s that were passed in.
    EXPECT_DOUBLE_EQ(motions[0]->duration(), swing->duration());
}
