/*
 * Steps an AnimationTrackGroup by hand and checks which local times reach its tracks.
 * RecordingTrack appends each time it is given to a vector in the fixture, and stepTimes empties
 * that vector before it updates, so its result covers its own steps only. Tracks added to one
 * group share the vector, so two tracks give each time twice. The group owns the tracks it
 * accepts, and the destroyed counter shows when it deletes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Render/Core/AnimationTrackGroup.h"

using namespace KYVideoEngine::Core;

namespace {

// Records every local time it is given; counts its destruction.
class RecordingTrack : public AnimationTrack {
public:
    // Tracks that the test itself owns pass no counter, so their end does not show up in the
    // fixture's count.
    RecordingTrack(float start, float duration, std::vector<float>* applied, int* destroyed = nullptr)
        : AnimationTrack(7, "recording"), mApplied(applied), mDestroyed(destroyed) {
        setStartTime(start);
        setDuration(duration);
    }
    ~RecordingTrack() override {
        if (mDestroyed) ++*mDestroyed;
    }
    void apply(float time) override { mApplied->push_back(time); }

private:
    std::vector<float>* mApplied;
    int* mDestroyed;
};

class AnimationTrackGroupTest : public ::testing::Test {
protected:
    // The returned pointer is only borrowed: the group deletes the track unless removeTrack hands
    // it back.
    RecordingTrack* add(float start, float duration) {
        auto* track = new RecordingTrack(start, duration, &applied, &destroyed);
        EXPECT_TRUE(group->addTrack(track));
        return track;
    }
    std::vector<float> stepTimes(int steps, float dt = 1.0f) {
        applied.clear();
        for (int i = 0; i < steps; ++i) group->update(dt);
        return applied;
    }

    std::vector<float> applied;
    int destroyed = 0;
    // Declared last, so it is destroyed first: the tracks it deletes still write to the counter
    // above.
    std::unique_ptr<AnimationTrackGroup> group = AnimationTrackGroup::create("group");
};

}  // namespace

TEST_F(AnimationTrackGroupTest, FreshGroupAndTrackDefaults) {
    EXPECT_EQ(group->name(), "group");
    EXPECT_EQ(group->state(), AnimationTrackGroup::kStateIdle);
    EXPECT_EQ(group->loopCount(), 1.0f);
    EXPECT_EQ(group->duration(), 0.0f);
    RecordingTrack track(0, 0, &applied);
    EXPECT_EQ(track.target(), 7);
    EXPECT_EQ(track.startTime(), 0.0f);
    // Without tracks a step does nothing at all.
    group->update(1.0f);
    EXPECT_EQ(group->state(), AnimationTrackGroup::kStateIdle);
    EXPECT_EQ(group->currentTime(), 0.0f);
}

TEST_F(AnimationTrackGroupTest, TwoPassesEndOnTheSpanEndThenFinish) {
    add(0, 3);
    add(1, 4);
    group->setLoopCount(2);
    EXPECT_EQ(group->duration(), 5.0f);
    EXPECT_EQ(group->totalDuration(), 10.0f);
    // Both tracks get each step's local time.
    std::vector<float> expected;
    // The span is 0 to 5. Time 5 is already time 0 of the second pass, but time 10, the very end,
    // gives 5 instead of wrapping to 0.
    for (float t : {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5}) expected.insert(expected.end(), {t, t});
    EXPECT_EQ(stepTimes(11), expected);
    EXPECT_EQ(group->state(), AnimationTrackGroup::kStatePlaying);
    // Time stands at 11, past the total of 10, so this step only finishes the group: no track is
    // called and time stays put.
    EXPECT_TRUE(stepTimes(1).empty());
    EXPECT_EQ(group->state(), AnimationTrackGroup::kStateFinished);
    EXPECT_EQ(group->currentTime(), 11.0f);
}

TEST_F(AnimationTrackGroupTest, NegativeSpeedPlaysBackwardAndFinishesBelowZero) {
    add(0, 5);
    group->setSpeed(-1.0f);
    group->seek(3);
    // A step applies the current time first and moves it afterwards, so the step that applies 0
    // leaves -1 behind.
    EXPECT_EQ(stepTimes(4), (std::vector<float>{3, 2, 1, 0}));
    EXPECT_EQ(group->currentTime(), -1.0f);
    EXPECT_TRUE(stepTimes(1).empty());
    EXPECT_EQ(group->state(), AnimationTrackGroup::kStateFinished);
}

TEST_F(AnimationTrackGroupTest, DelayCountsStepsWhateverTheirLength) {
    add(0, 5);
    group->setDelay(3);
    group->update(1.0f);  // the delay waits for the next reset
    EXPECT_EQ(group->currentTime(), 1.0f);
    group->reset();
    // Three steps of 100 use up the delay of 3 and leave the time at 0; the fourth step is the
    // first to reach the track.
    EXPECT_TRUE(stepTimes(3, 100.0f).empty());
    EXPECT_EQ(group->currentTime(), 0.0f);
    EXPECT_EQ(group->state(), AnimationTrackGroup::kStateIdle);
    EXPECT_EQ(stepTimes(1), std::vector<float>{0});
}

TEST_F(AnimationTrackGroupTest, PausedGroupRunsOnceAfterSeekWithoutMovingTime) {
    add(0, 5);
    group->pause();
    EXPECT_TRUE(stepTimes(2).empty());
    group->seek(4);
    // The seek earns one apply while paused, so the first of these three steps gives 4 and the
    // others nothing.
    EXPECT_EQ(stepTimes(3), std::vector<float>{4});
    EXPECT_EQ(group->currentTime(), 4.0f);
    group->resume();
    EXPECT_EQ(stepTimes(1), std::vector<float>{4});
    EXPECT_EQ(group->currentTime(), 5.0f);
    group->reset();
    EXPECT_FALSE(group->isPaused());
    EXPECT_EQ(group->currentTime(), 0.0f);
}

TEST_F(AnimationTrackGroupTest, AddAndRemoveAreRefusedForDuplicatesStrangersAndWhilePlaying) {
    RecordingTrack* first = add(0, 5);
    EXPECT_FALSE(group->addTrack(first));
    EXPECT_FALSE(group->addTrack(nullptr));
    RecordingTrack stranger(0, 1, &applied);
    EXPECT_FALSE(group->removeTrack(&stranger, false));
    EXPECT_FALSE(group->removeTrack(nullptr, true));

    group->update(1.0f);
    ASSERT_EQ(group->state(), AnimationTrackGroup::kStatePlaying);
    // A refused track stays with the caller, so it needs an owner here.
    auto late = std::make_unique<RecordingTrack>(0, 9, &applied);
    EXPECT_FALSE(group->addTrack(late.get()));
    EXPECT_FALSE(group->removeTrack(first, true));
    EXPECT_EQ(group->tracks().size(), 1u);
    EXPECT_EQ(destroyed, 0);

    // Leaving the playing state is what lets tracks be removed again.
    group->clearState();
    EXPECT_TRUE(group->removeTrack(first, true));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(group->tracks().empty());
}

TEST_F(AnimationTrackGroupTest, SpanFollowsTracksWhileTheDurationStays) {
    add(2, 3);
    RecordingTrack* longest = add(1, 9);
    add(4, 2);
    // The tracks cover 2 to 5, 1 to 10 and 4 to 6. Without the longest, 2 to 6 is left.
    EXPECT_EQ(group->spanStart(), 1.0f);
    EXPECT_EQ(group->spanEnd(), 10.0f);
    EXPECT_EQ(group->duration(), 9.0f);

    ASSERT_TRUE(group->removeTrack(longest, false));
    std::unique_ptr<RecordingTrack> returned(longest);  // ownership came back
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(group->spanStart(), 2.0f);
    EXPECT_EQ(group->spanEnd(), 6.0f);
    EXPECT_EQ(group->duration(), 9.0f);

    group->setDuration(8.0f);
    add(0, 12);
    EXPECT_EQ(group->duration(), 8.0f);
    EXPECT_EQ(group->spanEnd(), 12.0f);
}

TEST_F(AnimationTrackGroupTest, EndlessGroupNeverFinishes) {
    add(0, 2);
    group->setLoopCount(0);
    EXPECT_EQ(group->totalDuration(), 0.0f);
    EXPECT_EQ(stepTimes(7), (std::vector<float>{0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(group->state(), AnimationTrackGroup::kStatePlaying);
}

TEST_F(AnimationTrackGroupTest, ZeroDurationHandsTracksTimeZeroNotNaN) {
    add(3, 0);
    EXPECT_EQ(group->duration(), 0.0f);
    group->setLoopCount(0);
    const std::vector<float> times = stepTimes(3);
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_EQ(times.size(), 3u);
    for (float t : times) EXPECT_EQ(t, 0.0f);
}

TEST_F(AnimationTrackGroupTest, DestructionDeletesHeldTracks) {
    add(0, 1);
    add(0, 2);
    // This is the reset of the unique_ptr, which deletes the group, not the group's own reset.
    group.reset();
    EXPECT_EQ(destroyed, 2);
}
