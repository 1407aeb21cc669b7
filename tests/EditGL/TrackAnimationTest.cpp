// Track animations: package samples fitted to the track's width, sampled at
// template times (snap, interpolation, rotation rule), the template time the
// manager derives from the effect's extend type, and what reaches the null
// layer the track hangs under.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/effects/KYTrackAnimationEffectImpl.h"
#include "Render/Edit/effects/KYTrackAnimationEffectManager.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderNullLayer.h"
#include "Render/Graph/TransformManager.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::TrackAnimationPackage;
using KYVideoEngine::Core::TransformManager;
using KYVideoEngine::Core::Vec3;

namespace {

// A fixture writes motion packages to disk, adds them as effects to a 600 pixel wide track and
// compares the resulting transforms with expected numbers. Some tests read an effect directly,
// through its fitted keyframes or through applyAt; others go through the track's effect manager,
// whose render picks the active effect, turns track time into template time and writes to the null
// layer that animated() reads. The last test checks drawn pixels. The packages are 300 wide unless
// set otherwise, so positions on this track carry a factor of 600 / 300 = 2.
constexpr float kTolerance = 1e-3f;

::testing::AssertionResult near(const Vec3& seen, const Vec3& wanted) {
    // A NaN makes its comparison false, so it ends in the failure branch, which prints both
    // vectors.
    if (std::fabs(seen.x() - wanted.x()) <= kTolerance && std::fabs(seen.y() - wanted.y()) <= kTolerance &&
        std::fabs(seen.z() - wanted.z()) <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << seen.x() << ", " << seen.y() << ", " << seen.z() << ") is not (" << wanted.x() << ", "
           << wanted.y() << ", " << wanted.z() << ")";
}

class TrackAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mProject = std::make_unique<kytest::EditTestProject>(64, 36);
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        // A track 600 pixels wide.
        mTrack = dynamic_cast<KYRenderTrackImpl*>(
            mProject->manager().createMediaTrack(mProject->solid(600, 300, kytest::kRed), 10.0, &error));
        ASSERT_NE(mTrack, nullptr);
        ASSERT_EQ(mTrack->width(), 600);
    }

    // Each call takes a new name, motion0, motion1 and so on, so two packages in one test never
    // share a path. The check is an EXPECT because a gtest ASSERT returns without a value and
    // cannot stand in a method that returns one.
    KYZUResource package(const TrackAnimationPackage& description) {
        const std::string name = "motion" + std::to_string(mPackages++);
        KYZUResource made(KYZUResourceTypeTrackAnimation, kytest::writePackage(mDir, name, description));
        EXPECT_TRUE(made.isValid()) << name;
        return made;
    }

    KYTrackAnimationEffectImpl* add(const TrackAnimationPackage& description, double duration,
                                    int index = -1) {
        // Starts as an error, so KYZU_ERROR_NONE can only come from the call itself.
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        auto* made = dynamic_cast<KYTrackAnimationEffectImpl*>(
            mTrack->addTrackAnimationEffect(package(description), duration, index, &error));
        EXPECT_EQ(error, made ? KYZU_ERROR_NONE : KYZU_ERROR_INVALID_RESOURCE);
        return made;
    }

    // Reads key 0 of the null layer's transform, the slot the manager's render fills whatever the
    // track time. The tests read it only after a render that returned true.
    TransformManager::TransformData* animated() {
        return mTrack->trackAnimationEffectManager()->transformLayer()->transform().keyframeAt(0);
    }

    // Members are destroyed in reverse order, so the project goes first and the package files
    // outlast the tracks made from them.
    kytest::TempDir mDir;
    int mPackages = 0;
    std::unique_ptr<kytest::EditTestProject> mProject;
    KYRenderTrackImpl* mTrack = nullptr;
};

}  // namespace

TEST_F(TrackAnimation, SamplesAreCentredOnThePackageAndScaledByTheTrackWidth) {
    struct Case {
        int assetWidth, assetHeight;
        const char* sample;
        Vec3 anchor, position;
    };
    // With the factor 2, a position x of 300 becomes (300 - 150) * 2 = 300. In the third case the
    // asset is 200 x 100 with its centre at (100, 50), so the anchor (150, 150) becomes (50 * 2,
    // 100 * 2) = (100, 200). With an asset size of 0 x 0 an anchor of 150 gives 0: the package's
    // centre is used in its place.
    const Case cases[] = {
        // 300 x 300 on 600: the centre of the package is the track's own place.
        {0, 0, R"({"a": [150, 150], "p": [150, 150], "s": [1, 1], "r": 0})", {0, 0, 0}, {0, 0, 0}},
        {0, 0, R"({"a": [150, 150], "p": [300, 150], "s": [2, 0.5], "r": 30})", {0, 0, 0}, {300, 0, 0}},
        // The anchor is measured from the asset's centre, the position from the package's.
        {200, 100, R"({"a": [150, 150], "p": [150, 150]})", {100, 200, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TrackAnimationPackage description;
        description.assetWidth = c.assetWidth;
        description.assetHeight = c.assetHeight;
        description.samples = std::string("[") + c.sample + "]";
        KYTrackAnimationEffectImpl* effect = add(description, 2.0);
        ASSERT_NE(effect, nullptr) << c.sample;
        ASSERT_EQ(effect->scaledKeyframes()->keyframes().size(), 1u);
        const TransformManager::TransformData* fitted =
            effect->scaledKeyframes()->keyframes().begin()->second;
        EXPECT_TRUE(near(fitted->anchor(), c.anchor)) << c.sample;
        EXPECT_TRUE(near(fitted->position(), c.position)) << c.sample;
        // Scale and rotation are compared with the parsed sample because fitting to the width must
        // leave them alone: a scale of (2, 0.5) stays (2, 0.5), with z at 1. The third case names
        // neither, so there the defaults have to match.
        const TransformManager::TransformData* raw = effect->keyframes()->keyframes().begin()->second;
        EXPECT_TRUE(near(fitted->scale(), Vec3(raw->scale().x(), raw->scale().y(), 1.0f))) << c.sample;
        EXPECT_TRUE(near(fitted->rotation(), Vec3(0, 0, raw->rotation().z()))) << c.sample;
    }
}

TEST_F(TrackAnimation, TemplateTimesSnapToSamplesAndInterpolateBetweenThem) {
    // Twelve samples at 25 fps: opacity 1 up to sample 10, 0 at sample 11;
    // rotation 0 at sample 0 and 90 at sample 1, then 10 and 10.05.
    std::string samples = "[";
    for (int n = 0; n < 12; ++n) {
        const double rotation = n == 0 ? 0.0 : n == 1 ? 90.0 : n == 10 ? 10.0 : n == 11 ? 10.05 : 90.0;
        const double x = 150.0 + 10.0 * n;
        samples += (n ? ", " : "") + std::string(R"({"a": [150, 150], "p": [)") + std::to_string(x) +
                   R"(, 150], "r": )" + std::to_string(rotation) + R"(, "t": )" + (n == 11 ? "0" : "1") + "}";
    }
    TrackAnimationPackage description;
    description.samples = samples + "]";
    KYTrackAnimationEffectImpl* effect = add(description, 2.0);
    ASSERT_NE(effect, nullptr);
    struct Case {
        double seconds;
        float opacity, rotation, x;
    };
    // The frame is seconds * 25. At 0.42 s, halfway between samples 10 and 11, x is (100 + 110) /
    // 2 * 2 = 210. At 0.3999 s the frame is 9.9975; plain interpolation from 90 degrees at sample
    // 9 to 10 at sample 10 would give 10.2, far outside the tolerance, so the expected 10.0 proves
    // the snap.
    const Case cases[] = {
        {0.42, 0.5f, 10.05f, 210.0f},   // frame 10.5: halfway, rotations within 0.1 degree take the later
        {0.4, 1.0f, 10.0f, 200.0f},     // frame 10 exactly
        {0.3999, 1.0f, 10.0f, 200.0f},  // within 0.01 frame below frame 10 takes frame 10
        {0.44, 0.0f, 10.05f, 220.0f},   // frame 11, the last sample
        {0.02, 1.0f, 45.0f, 10.0f},     // frame 0.5: 0 and 90 degrees give 45
        {-1.0, 1.0f, 0.0f, 0.0f},       // before the first sample: the first
        {30.0, 0.0f, 10.05f, 220.0f},   // past the last: the last
    };
    TransformManager target;
    for (const Case& c : cases) {
        effect->applyAt(c.seconds, &target);
        // applyAt writes to key 0 whatever the template time, so one target serves all the cases.
        const TransformManager::TransformData* written = target.keyframeAt(0);
        EXPECT_NEAR(written->opacity(), c.opacity, kTolerance) << c.seconds;
        EXPECT_NEAR(written->rotation().z(), c.rotation, kTolerance) << c.seconds;
        // Positions 150 + 10 n from the package centre, times 600 / 300.
        EXPECT_NEAR(written->position().x(), c.x, kTolerance) << c.seconds;
    }
}

TEST_F(TrackAnimation, TheExtendTypeMapsEffectTimeToTemplateTime) {
    // 50 frames at 25 fps: a 2 s package whose sample n moves x by n.
    std::string samples = "[";
    for (int n = 0; n < 50; ++n) {
        samples += (n ? ", " : "") + std::string(R"({"a": [150, 150], "p": [)") + std::to_string(150 + n) +
                   R"(, 150]})";
    }
    TrackAnimationPackage description;
    description.samples = samples + "]";
    KYTrackAnimationEffectImpl* effect = add(description, 5.0);
    ASSERT_NE(effect, nullptr);
    effect->setStartTime(1.0);
    KYTrackAnimationEffectManager* manager = mTrack->trackAnimationEffectManager();
    struct Case {
        int extendType;
        float speed;
        double local;
        double templateSeconds;
    };
    // Type 1 at 5.5 gives 4.5 mod 2 = 0.5; type 0 at 2.5 gives 1.5 * 2 = 3, wrapped to 1.0; type 2
    // at 3.5 gives 2.5 / 5 * 2 = 1.0; type 3 at 4.0 gives 3.0, held at 2.0. The order matters: the
    // check of the unknown type after the loop relies on the last case leaving x at 25.
    const Case cases[] = {
        {1, 1.0f, 5.5, 0.5},  // 4.5 s into the effect: the 2 s motion repeats
        {0, 2.0f, 2.5, 1.0},  // at twice its speed, wrapped
        {2, 1.0f, 3.5, 1.0},  // stretched over the 5 s effect
        {3, 1.0f, 4.0, 2.0},  // played once, then held
        {3, 1.0f, 1.5, 0.5},
    };
    for (const Case& c : cases) {
        effect->setExtendType(c.extendType);
        effect->setSpeed(c.speed);
        ASSERT_TRUE(manager->render(c.local)) << c.extendType;
        // The last sample is number 49, so a template time of 2.0 s, which is frame 50, is held
        // there and x is 98. Frame 12.5 gives 25 by interpolation.
        const double frame = std::min(c.templateSeconds * 25.0, 49.0);
        EXPECT_NEAR(animated()->position().x(), frame * 2.0, 1e-3) << c.extendType << " at " << c.local;
    }
    // An unknown extend type keeps the last transform.
    effect->setExtendType(9);
    EXPECT_TRUE(manager->render(2.0));
    EXPECT_NEAR(animated()->position().x(), 25.0, 1e-3);
    EXPECT_FALSE(manager->render(0.5)) << "before the effect";
    EXPECT_FALSE(manager->render(6.0)) << "at its end";
}

TEST_F(TrackAnimation, TheLaterActiveEffectWinsAndARemovedOneStopsAtTheNextFrame) {
    TrackAnimationPackage left;
    left.samples = R"([{"a": [150, 150], "p": [100, 150]}])";
    TrackAnimationPackage right;
    right.samples = R"([{"a": [150, 150], "p": [200, 150]}])";
    KYTrackAnimationEffectImpl* first = add(left, 4.0);
    // Index 0 puts this effect in front of the first, so list order is the reverse of the order of
    // adding and the test can tell which of the two decides.
    KYTrackAnimationEffectImpl* second = add(right, 1.0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->setStartTime(1.0);
    KYTrackAnimationEffectManager* manager = mTrack->trackAnimationEffectManager();
    // second stands first in the list: the later one in list order wins.
    ASSERT_TRUE(manager->render(1.5));
    // Both effects are active at 1.5 and the first one wins: (100 - 150) * 2 = -100. Once it is
    // removed, the second gives (200 - 150) * 2 = 100.
    EXPECT_NEAR(animated()->position().x(), -100.0f, kTolerance);
    EXPECT_TRUE(manager->removeEffect(first->uuid()));
    EXPECT_FALSE(manager->removeEffect(first->uuid()));
    ASSERT_TRUE(manager->render(1.5));
    EXPECT_NEAR(animated()->position().x(), 100.0f, kTolerance);
    EXPECT_TRUE(manager->removeEffect(second->uuid()));
    EXPECT_FALSE(manager->render(1.5));
    mProject->drawAt(1.5);
    EXPECT_EQ(manager->effectCount(), 0u);
}

TEST_F(TrackAnimation, UnusableSamplesAndSizesMoveNothing) {
    struct Case {
        const char* what;
        TrackAnimationPackage description;
        size_t fitted;
    };
    TrackAnimationPackage zeroWide;
    zeroWide.width = 0;
    zeroWide.samples = R"([{"a": [150, 150], "p": [300, 150]}])";
    TrackAnimationPackage noTransform;
    noTransform.hasTransform = false;
    TrackAnimationPackage strayElements;
    // Only the object at index 1 is a keyframe; the number, the string and the array are skipped
    // without ending the read or shifting the index.
    strayElements.samples = R"([7, {"p": [300, 150]}, "x", [1, 2]])";
    const Case cases[] = {
        {"a package of width 0", zeroWide, 0},
        {"no transform member", noTransform, 0},
        {"elements that are no keyframe", strayElements, 1},
    };
    for (const Case& c : cases) {
        KYTrackAnimationEffectImpl* effect = add(c.description, 2.0);
        ASSERT_NE(effect, nullptr) << c.what;
        EXPECT_TRUE(effect->isValid()) << c.what;
        EXPECT_EQ(effect->scaledKeyframes()->keyframes().size(), c.fitted) << c.what;
        TransformManager target;
        // A marker position: with no fitted keyframes applyAt must not touch the target, and a
        // write, even of zeros, would show.
        target.setPositionAt(Vec3(7, 7, 7), 0);
        for (double t : {0.0, 0.04, 1.0}) effect->applyAt(t, &target);
        const Vec3 p = target.keyframeAt(0)->position();
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << c.what;
        if (c.fitted == 0) {
            EXPECT_TRUE(near(p, Vec3(7, 7, 7))) << c.what;
        }
        EXPECT_TRUE(mTrack->removeTrackAnimationEffect(effect->uuid()));
    }
    // The element at frame 1 keeps its frame.
    KYTrackAnimationEffectImpl* effect = add(strayElements, 2.0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->keyframes()->keyframes().begin()->first, 1);
}

TEST_F(TrackAnimation, AManagerListReadsBackWithoutItsUnusableEntries) {
    TrackAnimationPackage description;
    description.samples = kytest::linearSamples(3, 1.0f, 0.0f, 0.0f, 20.0f);
    KYTrackAnimationEffectImpl* first = add(description, 2.0);
    KYTrackAnimationEffectImpl* second = add(description, 3.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->setFollowType(2);
    second->setExtendType(1);
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    mTrack->trackAnimationEffectManager()->toJson(writer);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, buffer.GetString()));
    ASSERT_TRUE(document["t_anims"].IsArray());
    ASSERT_EQ(document["t_anims"].Size(), 2u);
    // An entry whose package is gone is left out.
    rapidjson::Value gone(document["t_anims"][0], document.GetAllocator());
    // gone is a deep copy made with the document's allocator, so removing its package leaves the
    // first entry intact.
    gone["t_anim"].RemoveMember("pack");
    document["t_anims"].PushBack(gone, document.GetAllocator());

    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    auto* other = dynamic_cast<KYRenderTrackImpl*>(
        mProject->manager().createMediaTrack(mProject->solid(600, 300, kytest::kBlue), 10.0, &error));
    ASSERT_NE(other, nullptr);
    // The ids are kept as written, although the effects of the first track in the same project
    // still carry them.
    other->trackAnimationEffectManager()->fromJson(document);
    std::vector<KYTrackAnimationEffectImpl*> read;
    other->trackAnimationEffectManager()->effects(read);
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        KYTrackAnimationEffectImpl* source = i == 0 ? first : second;
        EXPECT_EQ(read[i]->uuid(), source->uuid());
        EXPECT_DOUBLE_EQ(read[i]->duration(), source->duration());
        EXPECT_EQ(read[i]->followType(), source->followType());
        EXPECT_EQ(read[i]->extendType(), source->extendType());
        ASSERT_NE(read[i]->resource(), nullptr);
        EXPECT_EQ(read[i]->resource()->resourcePath(), source->resource()->resourcePath());
        // A filled list shows that the samples were loaded and fitted again, and not just the path
        // restored.
        EXPECT_EQ(read[i]->scaledKeyframes()->keyframes().size(), 3u);
    }
}

TEST_F(TrackAnimation, TheTrackDrawsThroughTheAnimatedLayerWhileItIsActive) {
    // A 64 x 36 track moved by the motion: x from the package centre by 150
    // package pixels, which are 150 * 64 / 300 track pixels.
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUTrackGroup* group = mProject->manager().addGroupAtIndex(0);
    KYZUMediaTrack* shown = mProject->fullFrame(group, kytest::kGreen, 4.0);
    ASSERT_NE(shown, nullptr);
    TrackAnimationPackage description;
    description.samples = R"([{"a": [150, 150], "p": [300, 150], "t": 1}])";
    ASSERT_NE(shown->addTrackAnimationEffect(package(description), 1.0, -1, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    // The motion shifts the track by 32 pixels, so it covers columns 32 to 63: pixel 5 is bare and
    // pixel 60 still green.
    mProject->drawAt(0.5);
    EXPECT_FALSE(kytest::near(mProject->pixel(5, 18), kytest::kGreen)) << "the left edge moved away";
    EXPECT_TRUE(kytest::near(mProject->pixel(60, 18), kytest::kGreen));
    mProject->drawAt(2.0);
    EXPECT_TRUE(kytest::near(mProject->pixel(5, 18), kytest::kGreen)) << "back in place after the effect";
}
