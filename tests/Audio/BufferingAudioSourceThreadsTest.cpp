// The read-ahead ring filled on a time-slice thread: its size, what blocks
// get while data is (or is not) there, the bounded waits, and seeks. Run
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/BufferingAudioSource.h"
#include "Render/Audio/TimeSliceThread.h"
#include "tests/support/AudioTestSources.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Audio;
using namespace std::chrono_literals;
using kytest::FormulaAudioSource;

namespace {

// Blocks are read from a BufferingAudioSource while a TimeSliceThread fills its ring from a
// formula source, whose sample values equal their positions, so a misplaced copy shows as a wrong
// number. Each test creates thread, source and buffer in that order, calls beginPlayback before
// reading and endPlayback at the end, while the other two still exist. Waits are checked from
// below, to show that they happen, and from above, to show that they are bounded.
double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A ramp that, once told to, takes its time over every read.
class SlowRamp : public FormulaAudioSource {
public:
    // A float holds every whole number up to 1 << 24 exactly, so the position survives as a sample
    // value.
    SlowRamp() : FormulaAudioSource([](int64_t p, int) { return static_cast<float>(p); }, 1 << 24) {}
    void fillBlock(const AudioBlockRequest& request) override {
        // 300 ms is longer than the 280 ms the seek test allows, so a block that waited for the
        // whole read would fail there.
        if (mSlow.load()) std::this_thread::sleep_for(300ms);
        FormulaAudioSource::fillBlock(request);
    }
    std::atomic<bool> mSlow{false};
};

TEST(BufferingAudioSource, TheRingIsTheLargerOfTwoBlocksAndTheRequest) {
    TimeSliceThread thread("buffer test");
    thread.start();
    // Two blocks of 1024 stay below the request of 32768, two of 20000 exceed it. In the last row
    // 2 * 256 = 512 exceeds 500, yet the ring has 1024 samples.
    const struct {
        int request, block, ring;
    } cases[] = {{32768, 1024, 32768}, {32768, 20000, 40000}, {500, 256, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        FormulaAudioSource source = FormulaAudioSource::ramp(1 << 20);
        BufferingAudioSource buffer(&source, &thread, c.request, 2, false);
        buffer.beginPlayback(c.block, 44100.0);
        EXPECT_EQ(buffer.ringSize(), c.ring);
        EXPECT_EQ(source.preparedBlockSize(), c.block);
        // Preparing again the same way changes nothing.
        buffer.beginPlayback(c.block, 44100.0);
        EXPECT_EQ(source.preparations(), 1);
        buffer.endPlayback();
        EXPECT_EQ(buffer.ringSize(), 0);
    }
}

TEST(BufferingAudioSource, BlocksCopyTheSourceInOrderAndSeekInsideTheRing) {
    TimeSliceThread thread("buffer test");
    thread.start();
    FormulaAudioSource source = FormulaAudioSource::ramp(1 << 22);
    BufferingAudioSource buffer(&source, &thread, 32768, 2, true);
    buffer.beginPlayback(1024, 44100.0);
    // The first fill is waited for.
    EXPECT_GE(buffer.validEnd() - buffer.validStart(), 11025);
    // 40 blocks are 40960 samples, more than the ring's 32768, so the ring has to be refilled and
    // wrap around while it is read.
    std::vector<float> left = kytest::pullSamples(buffer, 1024, 40, 0);
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], static_cast<float>(i)) << i;
    EXPECT_EQ(buffer.readPosition(), 40 * 1024);

    // Back into what the ring still holds: served from it.
    const int64_t start = buffer.validStart();
    // The expected value is built from validStart() because the oldest sample still held depends
    // on how far the filling thread has got.
    buffer.seekToSample(start + 100);
    left = kytest::pullSamples(buffer, 1024, 1, 1);
    EXPECT_EQ(left[0], static_cast<float>(start + 100));
    buffer.endPlayback();
}

TEST(BufferingAudioSource, ASeekOutsideTheRingWaitsABoundedTime) {
    TimeSliceThread thread("buffer test");
    thread.start();
    SlowRamp source;
    BufferingAudioSource buffer(&source, &thread, 32768, 2, true);
    buffer.beginPlayback(1024, 44100.0);
    // Slowed only now, since beginPlayback waits for the first fill. Sample 441000 then lies far
    // outside what a ring of 32768 holds.
    source.mSlow = true;
    buffer.seekToSample(10 * 44100);
    AudioBuffer<float> block(2, 1024);
    // A marker: the zero expected below must have been written by fillBlock, not left over from
    // the buffer's creation.
    block.writePointer(0)[0] = 5.0f;
    const auto begin = std::chrono::steady_clock::now();
    buffer.fillBlock(AudioBlockRequest(block));
    const double waited = millisSince(begin);
    EXPECT_GE(waited, 90.0);
    EXPECT_LT(waited, 280.0);
    // Nothing there yet: silence, and the stream waits for the data.
    EXPECT_EQ(block.channelPointer(0)[0], 0.0f);
    EXPECT_EQ(buffer.readPosition(), 10 * 44100);
    source.mSlow = false;
    buffer.endPlayback();
}

TEST(BufferingAudioSource, WithoutItsThreadItNeitherHangsNorMoves) {
    TimeSliceThread idle("never started");
    FormulaAudioSource source = FormulaAudioSource::ramp(1 << 20);
    BufferingAudioSource buffer(&source, &idle, 32768, 2, true);
    kytest::LogCapture log;
    const auto begin = std::chrono::steady_clock::now();
    buffer.beginPlayback(1024, 44100.0);
    const double waited = millisSince(begin);
    // With nobody filling the ring, beginPlayback waits up to its limit, logs one message and
    // returns. The 1500 ms on top leave room for a busy machine.
    EXPECT_GE(waited, BufferingAudioSource::kPrefillLimitMs - 10.0);
    EXPECT_LT(waited, BufferingAudioSource::kPrefillLimitMs + 1500.0);
    EXPECT_EQ(log.count("Audio read-ahead: no data"), 1u);

    AudioBuffer<float> block(2, 512);
    buffer.seekToSample(1000);
    buffer.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(1)[100], 0.0f);
    // A block that finds no data is silent and does not advance the position, so no material is
    // skipped once data arrives.
    EXPECT_EQ(buffer.readPosition(), 1000);
    buffer.endPlayback();
}

TEST(BufferingAudioSource, TurningTheLoopOnDropsTheBufferedRange) {
    TimeSliceThread thread("buffer test");
    thread.start();
    FormulaAudioSource source = FormulaAudioSource::ramp(3000);
    BufferingAudioSource buffer(&source, &thread, 4096, 2, true);
    buffer.beginPlayback(512, 44100.0);
    source.setLoopOn(true);
    EXPECT_TRUE(buffer.isLoopOn());
    // Looping, the ring runs over the source's end into its beginning again.
    std::vector<float> left;
    // The ring is refilled on the other thread, so early attempts may still get data from before
    // the loop. Each attempt seeks again, as a successful read moves the position.
    for (int attempt = 0; attempt < 50; ++attempt) {
        buffer.seekToSample(2800);
        std::this_thread::sleep_for(10ms);
        left = kytest::pullSamples(buffer, 512, 1, 0);
        if (left[300] == 100.0f) break;
    }
    EXPECT_EQ(left[199], 2999.0f);
    // Sample 300 of the block is position 3100, which wraps to 100 in a source of 3000. Sample 199
    // is 2999, the last before the wrap.
    EXPECT_EQ(left[300], 100.0f);
    EXPECT_EQ(buffer.readPosition(), (2800 + 512) % 3000);
    buffer.endPlayback();
}

}  // namespace
