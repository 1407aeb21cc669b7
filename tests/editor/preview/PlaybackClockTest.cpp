#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "editor/model/SoundClock.h"
#include "editor/preview/FramePacing.h"
#include "editor/preview/PlaybackClock.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using Time = PlaybackClock::TimePoint;
using std::chrono::milliseconds;

const Time kZero{};

// A tick of the sound: seconds heard, held and given, and whether the
// project's sound is through.
SoundClock::Tick tick(double played, double queued, double written, bool ended = false) {
    SoundClock::Tick made;
    made.played = played;
    made.queued = queued;
    made.written = written;
    made.soundEnded = ended;
    return made;
}

}  // namespace

// On a machine that keeps up every frame comes in turn, early by at most
// three quarters of a frame or late by less than a whole one; a frame a
// whole frame late or more gives way to the frame where playback stands;
// one earlier waits.
TEST(FramePacing, TheNextFrameNearThePositionElseThePositionsOrNone) {
    struct Case {
        int shown;
        double position;
        int drawn;
    };
    const Case cases[] = {
        {10, 10.25, 11},      // three quarters of a frame ahead of the sound
        {10, 10.99, 11},      // on time
        {10, 11.5, 11},       // late by half a frame: still drawn
        {10, 11.99, 11},      // late by nearly a frame
        {10, 12.0, 12},       // a whole frame late: skipped
        {10, 14.7, 14},       // three skipped
        {10, 10.2, -1},       // further ahead: the picture waits
        {10, 10.0, -1},       // the sound on the frame shown
        {10, 3.0, -1},        // the sound far behind (it starts late)
        {-1, 0.0, 0},         // nothing shown yet: the frame where playback stands
        {-1, 37.6, 37},       // the same, later
        {-1, -2.0, 0},        // a position before the start
        {INT_MAX, 1e12, -1},  // no frame after the last one there is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paceFrame(c.shown, c.position), c.drawn) << c.shown << " at " << c.position;
    }
}

TEST(SoundClock, TheHeardTimeRunsOnFromEachTickUpToWhatTheOutputHolds) {
    SoundClock sound;
    EXPECT_FALSE(sound.read(kZero).running);
    const uint64_t first = sound.begin();
    SoundClock::Reading reading = sound.read(kZero + milliseconds(500));
    EXPECT_TRUE(reading.running);
    EXPECT_EQ(reading.output, first);
    EXPECT_EQ(reading.played, 0.0) << "nothing heard before the first tick";

    sound.publish(first, tick(1.0, 0.2, 1.25), kZero + milliseconds(1000));
    struct Case {
        int ms;
        double played;
    };
    // Between ticks the sound plays on at its pace, up to what the output
    // held: an output that ran dry stands still.
    for (const Case& c :
         {Case{1000, 1.0}, Case{1100, 1.1}, Case{1200, 1.2}, Case{1700, 1.2}, Case{900, 1.0}}) {
        reading = sound.read(kZero + milliseconds(c.ms));
        EXPECT_NEAR(reading.played, c.played, 1e-9) << c.ms << " ms";
        EXPECT_EQ(reading.written, 1.25);
    }

    // A new output starts from nothing, and a tick of the one before is
    // left out.
    const uint64_t second = sound.begin();
    EXPECT_NE(second, first);
    sound.publish(first, tick(5.0, 0.2, 5.0), kZero + milliseconds(2000));
    EXPECT_EQ(sound.read(kZero + milliseconds(2000)).played, 0.0);
    sound.end();
    EXPECT_FALSE(sound.read(kZero + milliseconds(2000)).running);
}

// Past the project's sound the output plays out what it holds and then
// silence, for as long as the picture lasts: the heard time runs on
// without limit from the last tick at which the output still played.
TEST(SoundClock, PastTheSoundsEndTheHeardTimeRunsOnThroughTheSilence) {
    SoundClock sound;
    const uint64_t output = sound.begin();
    sound.publish(output, tick(2.0, 0.1, 2.1, true), kZero + milliseconds(1000));
    sound.publish(output, tick(2.1, 0.0, 2.1, true), kZero + milliseconds(1100));
    // Played out: these ticks see nothing more played.
    sound.publish(output, tick(2.1, 0.0, 2.1, true), kZero + milliseconds(1500));
    sound.publish(output, tick(2.1, 0.0, 2.1, true), kZero + milliseconds(2000));
    EXPECT_NEAR(sound.read(kZero + milliseconds(3100)).played, 4.1, 1e-9);
}

// Playback follows the sound heard from its start, once what the output was
// given before the start has played (the sound of the start's frame comes
// after it); a start before the output opens counts from its first byte.
TEST(PlaybackClock, FollowsTheSoundFromItsStartAndTheSteadyClockWithoutOne) {
    SoundClock sound;
    PlaybackClock clock;
    clock.setSound(&sound);

    clock.start(50, 25, kZero);
    EXPECT_DOUBLE_EQ(clock.position(kZero + milliseconds(400)), 50 + 0.4 * 25) << "no sound plays yet";
    const uint64_t output = sound.begin();
    EXPECT_DOUBLE_EQ(clock.position(kZero + milliseconds(500)), 50) << "the sound has begun: it waits";
    sound.publish(output, tick(0.4, 0.2, 0.6), kZero + milliseconds(1000));
    EXPECT_DOUBLE_EQ(clock.position(kZero + milliseconds(1000)), 60);

    // A start while the sound plays: the output's 0.6 s given before are
    // the old frames' sound.
    clock.start(10, 25, kZero + milliseconds(1000));
    EXPECT_DOUBLE_EQ(clock.position(kZero + milliseconds(1100)), 10);
    sound.publish(output, tick(1.0, 0.2, 1.2), kZero + milliseconds(1600));
    EXPECT_DOUBLE_EQ(clock.position(kZero + milliseconds(1600)), 10 + 0.4 * 25);

    sound.end();
    clock.start(5, 25, kZero + milliseconds(2000));
    EXPECT_DOUBLE_EQ(clock.position(kZero + milliseconds(3000)), 30) << "no sound: the steady clock";
    clock.setSound(nullptr);
    clock.start(0, 30, kZero);
    EXPECT_DOUBLE_EQ(clock.position(kZero + milliseconds(2000)), 60);
}
