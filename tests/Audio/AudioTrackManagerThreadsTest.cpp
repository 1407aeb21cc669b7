// The track manager shared by threads as a host shares it: one pulls blocks,
// one edits tracks, one stops the output. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioTrackManager.h"
#include "tests/support/AudioTestSources.h"

using namespace KYVideoEngine::Audio;
using namespace std::chrono_literals;

namespace {

// One AudioTrackManager is driven here while blocks are pulled on a second thread and, in one
// test, tracks are edited on a third. Each test calls beginPlayback and prepare before the first
// block is pulled. Flags and counters cross the threads as atomics, captured samples under a
// mutex. Samples and track counts are asserted only after the threads have been joined, so those
// checks read settled data.
constexpr int kBlock = 1024;

TEST(AudioTrackManagerThreads, StopReadingReturnsAfterOneFadedBlock) {
    AudioTrackManager manager;
    AudioTrackSettings settings;
    settings.mPath = kytest::audioFixture("audio_half3s.wav");
    // The file lasts 3 s. Looping up to second 600 keeps the track sounding whenever the stop
    // comes; over silence the fade could not be seen.
    settings.mLoop = true;
    settings.mOutPoint = 600.0f;
    const std::string id = manager.addTrack(settings, nullptr);
    ASSERT_FALSE(id.empty());
    manager.beginPlayback(kBlock, 44100.0);
    manager.prepare();

    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<float> acknowledging;
    std::vector<float> after;
    std::atomic<int> blocks{0};
    std::thread puller([&] {
        AudioBuffer<float> block(2, kBlock);
        bool stopped = false;
        while (!done.load()) {
            manager.fillBlock(AudioBlockRequest(block));
            ++blocks;
            std::lock_guard<std::mutex> guard(lock);
            // The first block after which isStopped() holds is the one that carries the fade. It
            // is kept from channel 1 and the block after it from channel 0, so both channels get
            // checked.
            if (!stopped && manager.isStopped()) {
                stopped = true;
                acknowledging.assign(block.channelPointer(1), block.channelPointer(1) + kBlock);
            } else if (stopped && after.empty()) {
                after.assign(block.channelPointer(0), block.channelPointer(0) + kBlock);
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    std::thread editor([&] {
        while (!done.load()) {
            // These values leave the sound at the file's 0.5, so the edits contend with the mixing
            // without disturbing the levels checked below.
            manager.setTrackVolume(id, 1.0f);
            manager.setTrackFadeOut(id, 0.0f);
            manager.setTrackLoop(id, true);
            manager.setTrackPitch(id, 1.0f);
            (void)manager.trackSpeed(id);
            (void)manager.trackFadeIn(id);
            (void)manager.tracks();
            (void)manager.duration();
            (void)manager.position();
            std::this_thread::sleep_for(1ms);
        }
    });
    while (blocks.load() < 20) std::this_thread::sleep_for(1ms);
    // The clock starts once 20 blocks have been pulled, so the stop meets a running stream and not
    // a thread still starting up.
    const auto begin = std::chrono::steady_clock::now();
    manager.stopReading();
    const auto waited = std::chrono::steady_clock::now() - begin;
    // At most the block being mixed at the time is waited for.
    EXPECT_LT(waited, 100ms);
    // stopReading() can return before the puller has stored its copies. Setting done earlier could
    // end the puller with the vectors still empty.
    while (true) {
        std::this_thread::sleep_for(2ms);
        std::lock_guard<std::mutex> guard(lock);
        if (!after.empty()) break;
    }
    done = true;
    puller.join();
    editor.join();

    // Fatal assertions wait until both threads are joined, since returning with a joinable
    // std::thread ends the process. The size check protects the indexing below.
    ASSERT_EQ(acknowledging.size(), static_cast<size_t>(kBlock));
    // The fade is linear over 256 samples: 0.5 at sample 0, 0.25 at sample 128, about 0.002 at
    // sample 255, then exact zeros.
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(acknowledging[i], 0.5f * (1.0f - i / 256.0f), 1e-5f) << i;
    for (int i = 256; i < kBlock; ++i) ASSERT_EQ(acknowledging[i], 0.0f) << i;
    for (const float sample : after) ASSERT_EQ(sample, 0.0f);
    // Stopped, the position holds.
    const int64_t position = manager.position();
    AudioBuffer<float> block(2, kBlock);
    manager.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(manager.position(), position);
    // Nobody pulling: stopping again returns at once.
    manager.stopReading();
}

// A stop with no block in flight has nothing to wait for (an export reads
// its last block itself before it stops); the next block pulled, if any,
// still fades out.
TEST(AudioTrackManagerThreads, StoppingWithNobodyPullingReturnsAtOnce) {
    AudioTrackManager manager;
    manager.beginPlayback(kBlock, 44100.0);
    manager.prepare();
    const auto begin = std::chrono::steady_clock::now();
    manager.stopReading();
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_LT(waited, 100ms);
    // Asking for the stop and completing it are two states: isReading() turns false at once,
    // isStopped() turns true only when a block has been filled.
    EXPECT_FALSE(manager.isReading());
    EXPECT_FALSE(manager.isStopped());
    AudioBuffer<float> block(2, kBlock);
    manager.fillBlock(AudioBlockRequest(block));
    EXPECT_TRUE(manager.isStopped());
}

TEST(AudioTrackManagerThreads, TracksComeAndGoWhileBlocksArePulled) {
    AudioTrackManager manager;
    manager.beginPlayback(kBlock, 44100.0);
    // Without a track or a set duration the first block would end the timeline, and the puller
    // would then run on a stopped manager.
    manager.setDuration(600.0f);
    manager.prepare();
    std::atomic<bool> done{false};
    std::thread puller([&] {
        AudioBuffer<float> block(2, kBlock);
        while (!done.load()) manager.fillBlock(AudioBlockRequest(block));
    });
    for (int round = 0; round < 6; ++round) {
        AudioTrackSettings settings;
        settings.mPath = kytest::audioFixture(round % 2 ? "audio_ramp48k.wav" : "audio_half3s.wav");
        settings.mSpeed = round % 3 == 0 ? 1.5f : 1.0f;
        const std::string id = manager.addTrack(settings, nullptr);
        ASSERT_FALSE(id.empty());
        std::this_thread::sleep_for(5ms);
        if (round % 2) manager.removeTrack(id);
    }
    done = true;
    puller.join();
    // Rounds 1, 3 and 5 remove their track again, rounds 0, 2 and 4 leave theirs.
    EXPECT_EQ(manager.trackCount(), 3);
}

}  // namespace
