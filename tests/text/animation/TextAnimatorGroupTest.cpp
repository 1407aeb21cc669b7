/*
 * Checks the group that drives all animators of a text preset. update() with a double takes a time
 * in seconds, tests it against the active window and maps it through speed, frame rate and looping
 * to a preset frame; with an int64_t it takes the frame directly. Start time, active duration,
 * loop and speed therefore have to be set before a timed update. Copies of a group share its
 * animators, so an update through one is seen through the others.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <memory>
#include <string>

#include "Render/text/animation/AnimatePosition.h"
#include "Render/text/animation/AnimateRotation.h"
#include "Render/text/animation/TextAnimatorGroup.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using kytest::parseJson;

namespace {

// A rotation whose sample k is k, for frames 0 .. 199: its value is the frame
// position an update passed.
std::string framePreset(const std::string& head) {
    std::string samples;
    // The comma goes before every sample but the first, since JSON allows no trailing comma.
    for (int k = 0; k < 200; ++k) samples += (k ? "," : "") + std::to_string(k);
    // The head is pasted in front of "animator", so it must be empty or end with a comma.
    return "{" + head + R"("animator": [{"rotate": {"value": [)" + samples + "]}}]}";
}

// Reading the value clears the dirty mark, so tests look at isDirty() before calling this. at()
// throws if the group has no animator or the animator has no rotation.
float rotationOf(const TextAnimatorGroup& group) {
    auto* animator = group.animators().at(0);
    // The cast relies on the map key: the entry under Rotate is an AnimateRotation.
    return static_cast<AnimateRotation*>(animator->animations.at(BaseAnimation::Rotate).get())->value();
}

// The text-animation package fills a group of its own from other JSON paths.
class PackageGroup : public TextAnimatorGroup {
public:
    // An empty path leaves the base group invalid and without animators, so the body has to fill
    // the fields itself and set mValid.
    explicit PackageGroup(const rapidjson::Value& animator) : TextAnimatorGroup(std::string()) {
        mDescription = "package";
        mFps = 10.0;
        mDuration = 20;
        mTextSize = 40;
        // Held by shared_ptr, which lets copies of the group use the same animator.
        mAnimators.push_back(std::make_shared<TextAnimator>(animator));
        mValid = true;
    }
};

}  // namespace

TEST(TextAnimatorGroup, MapsTimeOntoPresetFrames) {
    const auto doc = parseJson(framePreset(R"("fps": 25, "duration": 50,)"));
    TextAnimatorGroup group(doc);
    ASSERT_TRUE(group.isValid());
    group.setStartTime(10.0);
    group.setActiveDuration(4.0);
    // The preset lasts 50 frames at 25 per second, or 2 seconds. At 13.0 three seconds have
    // passed, which is frame 75: looping wraps it to 25, otherwise it stops at 50. At 10.75 with
    // speed 2 it is 0.75 * 2 * 25 = 37.5.
    const struct {
        bool loop;
        float speed;
        double t;
        bool active;
        float frame;
    } cases[] = {
        {true, 1, 13.0, true, 25},    {false, 1, 13.0, true, 50},    {true, 1, 10.0, true, 0},
        {true, 1, 10.5, true, 12.5f}, {true, 2, 10.75, true, 37.5f}, {true, 2, 11.5, true, 25},
        {false, 2, 11.5, true, 50},
    };
    for (const auto& c : cases) {
        group.setLoop(c.loop);
        group.setSpeed(c.speed);
        group.update(c.t);
        EXPECT_EQ(group.isActive(), c.active) << c.t;
        EXPECT_NEAR(rotationOf(group), c.frame, 1e-4f)
            << "t " << c.t << " loop " << c.loop << " speed " << c.speed;
    }
    // Outside the window the group goes inactive and the values stay.
    group.update(14.0);
    // The window runs from 10 up to but not including 10 + 4, so 14.0 is already outside.
    EXPECT_FALSE(group.isActive());
    EXPECT_FALSE(group.isDirty());
    // Still the frame of the last case in the table, 50.
    EXPECT_NEAR(rotationOf(group), 50.0f, 1e-4f);
    group.update(9.99);
    EXPECT_FALSE(group.isActive());

    // By frame: active at once, the frame passed as it is.
    group.update(int64_t{120});
    EXPECT_TRUE(group.isActive());
    EXPECT_TRUE(group.isDirty());
    // Neither the window nor the preset's 50 frames limit a frame passed directly: 120 is not
    // wrapped.
    EXPECT_FLOAT_EQ(rotationOf(group), 120.0f);
    EXPECT_FALSE(group.isDirty());

    group.resetTiming();
    // After the reset no window is left, so not even time 0 is active.
    EXPECT_FALSE(group.isActiveAt(0.0));
}

TEST(TextAnimatorGroup, NoLoopLengthMeansTheFirstSample) {
    // No frame rate, no duration, or neither: every time maps to frame 0,
    // never to a not-a-number.
    for (const char* head : {R"("duration": 50,)", R"("fps": 25,)", "", R"("fps": 0, "duration": 0,)"}) {
        for (bool loop : {true, false}) {
            const auto doc = parseJson(framePreset(head));
            TextAnimatorGroup group(doc);
            // Opens a window that contains 7.3; otherwise the timed update would leave the values
            // as they were.
            group.setActiveDuration(100.0);
            group.setLoop(loop);
            // Moves the rotation to 30 first, so that the 0 read below must come from the timed
            // update and not from the initial state.
            group.update(int64_t{30});
            group.update(7.3);
            const float frame = rotationOf(group);
            // Wrapping a time by a loop length of zero with a floating-point remainder would give
            // a not-a-number.
            EXPECT_FALSE(std::isnan(frame));
            EXPECT_EQ(frame, 0.0f) << head << " loop " << loop;
        }
    }
}

TEST(TextAnimatorGroup, ReadsThePresetDocument) {
    const auto doc = parseJson(R"({"description": "wave", "fps": 29.97, "duration": 90,
        "text_property": {"size": 48},
        "animator": [{}, {"position": {"value": [[1, 1], [2, 2]]}, "position": {"value": [[9, 9]]},
                      "opacity": {"value": [50]}, "skew": {"value": [1]}, "selector": [{"type": 1}],
                      "rotate": 3}]})");
    TextAnimatorGroup group(doc);
    EXPECT_TRUE(group.isValid());
    EXPECT_EQ(group.description(), "wave");
    EXPECT_FLOAT_EQ(group.fps(), 29.97f);
    EXPECT_EQ(group.durationFrames(), 90);
    EXPECT_EQ(group.textSize(), 48);
    const auto animators = group.animators();
    // The empty object counts as an animator too, only without animations or selectors.
    ASSERT_EQ(animators.size(), 2u);
    EXPECT_FALSE(animators[0]->hasAnimations());
    EXPECT_EQ(animators[0]->selectors.size(), 0u);
    EXPECT_EQ(animators[1]->selectors.size(), 1u);
    // The types are bit flags joined into one mask. Rotate is absent because its value 3 is not an
    // object.
    EXPECT_EQ(group.animatedTypes(), BaseAnimation::Position | BaseAnimation::Opacity | BaseAnimation::Skew);
    // The first of two "position" keys animates.
    auto* position =
        static_cast<AnimatePosition*>(animators[1]->animations.at(BaseAnimation::Position).get());
    EXPECT_EQ(position->value(), Vec2(1, 1));

    // Scalars read before a missing or empty animator list stay set.
    const struct {
        const char* text;
        int64_t duration;
        int32_t size;
    } invalid[] = {{R"({"duration": 2.5, "text_property": {"size": 40.5}, "animator": []})", 0, 0},
                   {R"({"duration": 12, "text_property": {"size": 30}, "animator": {}})", 12, 30},
                   {R"({"duration": 12})", 12, 0}};
    for (const auto& c : invalid) {
        const auto bad = parseJson(c.text);
        TextAnimatorGroup group(bad);
        EXPECT_FALSE(group.isValid()) << c.text;
        EXPECT_EQ(group.durationFrames(), c.duration);
        EXPECT_EQ(group.textSize(), c.size);
        EXPECT_FALSE(group.isActiveAt(0.0));
    }
    // A root that is not an object is rejected as well.
    const auto notAnObject = parseJson("[1]");
    EXPECT_FALSE(TextAnimatorGroup(notAnObject).isValid());
}

TEST(TextAnimatorGroup, ReadsPresetFiles) {
    kytest::TempDir dir;
    const std::string good = dir.write("preset.json", framePreset(R"("fps": 10, "duration": 5,)"));
    TextAnimatorGroup fromFile(good);
    EXPECT_TRUE(fromFile.isValid());
    EXPECT_EQ(fromFile.animators().size(), 1u);
    // Four ways to fail: broken JSON, a directory, a missing file and an empty path. Each must
    // leave an empty, invalid group.
    for (const std::string& path : {dir.write("broken.json", R"({"animator": [{}])"), dir.path().string(),
                                    dir.file("missing.json"), std::string()}) {
        TextAnimatorGroup group(path);
        EXPECT_FALSE(group.isValid()) << path;
        EXPECT_TRUE(group.animators().empty());
        EXPECT_EQ(group.fps(), 0.0f);
    }
}

TEST(TextAnimatorGroup, CopiesShareAnimatorsWhateverGoesFirst) {
    const auto doc = parseJson(framePreset(R"("fps": 10, "duration": 100,)"));
    auto source = std::make_unique<TextAnimatorGroup>(doc);
    source->setActiveDuration(5.0);
    source->setSpeed(2.0f);
    source->update(1.0);
    ASSERT_TRUE(source->isActive());

    auto copy = std::make_unique<TextAnimatorGroup>(*source);
    // The copy takes over the timing but not the active state; it becomes active with its own
    // update.
    EXPECT_FALSE(copy->isActive());
    EXPECT_TRUE(copy->isValid());
    // Compares the pointers, so both groups must hold the very same animators and not equal ones.
    EXPECT_EQ(copy->animators(), source->animators());
    EXPECT_TRUE(copy->isActiveAt(4.9));  // the timing came along
    // One update is seen through both.
    copy->update(int64_t{42});
    EXPECT_FLOAT_EQ(rotationOf(*source), 42.0f);

    // Deleting a copy leaves the source's animators intact and usable.
    copy.reset();
    // The animators live as long as some group holds them, so removing the copy must not free
    // them.
    source->update(int64_t{7});
    EXPECT_FLOAT_EQ(rotationOf(*source), 7.0f);

    // Deleting the source first leaves a copy's animators alive.
    auto survivor = std::make_unique<TextAnimatorGroup>(*source);
    source.reset();
    // Now the copy is the only owner left.
    survivor->update(int64_t{9});
    EXPECT_TRUE(survivor->isDirty());
    EXPECT_FLOAT_EQ(rotationOf(*survivor), 9.0f);
    EXPECT_EQ(survivor->animatedTypes(), unsigned{BaseAnimation::Rotate});
}

TEST(TextAnimatorGroup, DerivedGroupFillsItsOwnAnimators) {
    const auto animator = parseJson(R"({"rotate": {"value": [0, 10, 20]}})");
    PackageGroup group(animator);
    EXPECT_TRUE(group.isValid());
    EXPECT_EQ(group.description(), "package");
    ASSERT_EQ(group.animators().size(), 1u);
    group.setActiveDuration(2.0);
    group.update(0.15);  // 1.5 frames at 10 per second
    // Halfway between sample 1, which is 10, and sample 2, which is 20.
    EXPECT_NEAR(rotationOf(group), 15.0f, 1e-4f);
    // Copying a derived group shares the animators just as copying a plain one does.
    const PackageGroup copy(group);
    EXPECT_EQ(copy.animators(), group.animators());
}
