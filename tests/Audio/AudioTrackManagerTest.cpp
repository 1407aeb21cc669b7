// The project's audio root over generated WAV files, pulled in blocks of
// 1024 samples: when tracks sound, fades and volume ranges, seeks, the end
// of the timeline, and the track list's operations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioTrackManager.h"
#include "Render/Core/TimeRemapper.h"
#include "tests/support/AudioTestSources.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Audio;
using kytest::audioFixture;

namespace {

constexpr int kBlock = 1024;

float ramp(int64_t n) {
    return static_cast<float>(n) / 1048576.0f;
}

// A reader that tells when it goes.
class NotedReader : public AudioFFmpegReader {
public:
    NotedReader(const std::string& path, bool* deleted)
        : AudioFFmpegReader(path.c_str()), mDeleted(deleted) {}
    ~NotedReader() override { *mDeleted = true; }

private:
    bool* mDeleted;
};

class AudioTrackManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.beginPlayback(kBlock, 44100.0);
        manager.prepare();
    }

    AudioTrackSettings track(const std::string& file, float start, float inPoint, float outPoint = 0.0f) {
        AudioTrackSettings settings;
        settings.mPath = audioFixture(file);
        settings.mStart = start;
        settings.mInPoint = inPoint;
        settings.mOutPoint = outPoint;
        return settings;
    }

    // The next block; its first sample of channel 0 (and the block in block).
    float pull() {
        manager.fillBlock(AudioBlockRequest(block));
        return block.channelPointer(0)[0];
    }
    void skipTo(int blockIndex) {
        while (manager.position() < int64_t{blockIndex} * kBlock) pull();
    }
    bool blockIs(float value, float tolerance = 1e-6f) const {
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < kBlock; ++i) {
                if (std::abs(block.channelPointer(c)[i] - value) > tolerance) return false;
            }
        }
        return true;
    }

    AudioTrackManager manager;
    AudioBuffer<float> block{2, kBlock};
};

TEST_F(AudioTrackManagerTest, WithoutTracksTheFirstBlockEndsTheTimeline) {
    pull();
    EXPECT_TRUE(blockIs(0.0f));
    EXPECT_TRUE(manager.isFinished());
    EXPECT_EQ(manager.position(), kBlock);
    pull();
    pull();
    EXPECT_TRUE(blockIs(0.0f));
    EXPECT_EQ(manager.position(), kBlock);
    EXPECT_TRUE(manager.isStopped());
    EXPECT_EQ(manager.duration(), 0.0f);
}

// A track sounds from its in point to its out point to the sample, also
// where they fall inside a block: 2.0 s is sample 136 of block 86, 2.5 s
// sample 682 of block 107.
TEST_F(AudioTrackManagerTest, ATrackSoundsFromItsInPointToItsOutPointToTheSample) {
    ASSERT_FALSE(manager.addTrack(track("audio_half3s.wav", 2.0f, 2.0f, 2.5f), nullptr).empty());
    manager.setDuration(4.0f);
    skipTo(85);
    pull();
    EXPECT_TRUE(blockIs(0.0f));
    const struct {
        int block;
        int first;  // the first sample that sounds
        int end;    // the first that is silent again
    } cases[] = {{86, 136, kBlock}, {87, 0, kBlock}, {107, 0, 682}, {108, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        skipTo(c.block);
        pull();
        for (int i = 0; i < kBlock; ++i) {
            const float want = i >= c.first && i < c.end ? 0.5f : 0.0f;
            ASSERT_EQ(block.channelPointer(0)[i], want) << i;
            ASSERT_EQ(block.channelPointer(1)[i], want) << i;
        }
    }
}

// A clip cut in two, or two clips of one file joined, play on as the file
// does: every sample of the ramp in its place, wherever the join falls in
// a block (at its start, in its first half, in its second half).
TEST_F(AudioTrackManagerTest, TracksThatMeetPlayOnWithoutAGapOrAnOverlap) {
    for (const int64_t join :
         {int64_t{86 * kBlock}, int64_t{86 * kBlock + 100}, int64_t{86 * kBlock + 900}}) {
        SCOPED_TRACE(join);
        AudioTrackManager own;
        own.beginPlayback(kBlock, 44100.0);
        own.prepare();
        const float seconds = static_cast<float>(double(join) / 44100.0);
        ASSERT_FALSE(own.addTrack(track("audio_ramp44k.wav", 0.0f, 0.0f, seconds), nullptr).empty());
        ASSERT_FALSE(own.addTrack(track("audio_ramp44k.wav", 0.0f, seconds, 3.0f), nullptr).empty());
        for (int b = 0; b < 100; ++b) {
            own.fillBlock(AudioBlockRequest(block));
            for (int i = 0; i < kBlock; ++i) {
                const int64_t n = int64_t{b} * kBlock + i;
                ASSERT_EQ(block.channelPointer(0)[i], ramp(n)) << "sample " << n;
            }
        }
    }
}

TEST_F(AudioTrackManagerTest, AClipStopsWhenItRunsOutUnlessItLoops) {
    // 3 s of material from second 1, heard until second 10: the 4 s mark is
    // sample 272 of block 172, the 10 s mark (the timeline's end) sample
    // 680 of block 430, which plays up to it.
    const struct {
        bool loop;
        int lastSounding;
    } cases[] = {{false, 171}, {true, 430}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop);
        AudioTrackManager own;
        own.beginPlayback(kBlock, 44100.0);
        own.prepare();
        AudioTrackSettings settings = track("audio_half3s.wav", 1.0f, 1.0f, 10.0f);
        settings.mLoop = c.loop;
        ASSERT_FALSE(own.addTrack(settings, nullptr).empty());
        EXPECT_FLOAT_EQ(own.duration(), 10.0f);
        int lastSounding = -1;
        for (int b = 0; b < 440; ++b) {
            own.fillBlock(AudioBlockRequest(block));
            if (block.channelPointer(0)[512] != 0.0f) lastSounding = b;
        }
        EXPECT_EQ(lastSounding, c.lastSounding);
    }
}

TEST_F(AudioTrackManagerTest, AFadeInRampsEachBlockToItsEnd) {
    AudioTrackSettings settings = track("audio_half3s.wav", 0.0f, 0.0f);
    settings.mVolume = 0.8f;
    settings.mFadeIn = 1.0f;
    ASSERT_FALSE(manager.addTrack(settings, nullptr).empty());
    auto target = [](int b) { return std::min(float((b + 1) * kBlock) / 44100.0f, 1.0f) * 0.8f; };
    std::vector<std::vector<float>> blocks;
    for (int b = 0; b < 46; ++b) {
        pull();
        blocks.emplace_back(block.channelPointer(1), block.channelPointer(1) + kBlock);
    }
    // The first block plays at its own level; then each ramps from the last.
    EXPECT_NEAR(blocks[0][0], 0.5f * target(0), 1e-6f);
    EXPECT_NEAR(blocks[0][1023], 0.5f * target(0), 1e-6f);
    for (const int b : {1, 20, 43}) {
        for (const int i : {0, 511, 1023}) {
            const float gain = target(b - 1) + float(i) * (target(b) - target(b - 1)) / kBlock;
            EXPECT_NEAR(blocks[b][i], 0.5f * gain, 1e-6f) << b << " " << i;
        }
    }
    // The block that ends past in point + 1 s brings the full volume.
    for (float sample : blocks[44]) ASSERT_NEAR(sample, 0.4f, 1e-6f);
}

TEST_F(AudioTrackManagerTest, AVolumeRangeSetsTheGainWhateverTheVolume) {
    AudioTrackSettings settings = track("audio_half3s.wav", 0.0f, 0.0f);
    settings.mVolume = 0.3f;
    const std::string id = manager.addTrack(settings, nullptr);
    manager.addVolumeRange(id, 1.0f, 2.0f, 0.5f);
    skipTo(10);
    pull();
    EXPECT_TRUE(blockIs(0.15f));
    skipTo(50);
    pull();
    EXPECT_TRUE(blockIs(0.25f));
    skipTo(101);
    pull();
    EXPECT_TRUE(blockIs(0.15f));
}

TEST_F(AudioTrackManagerTest, ASeekRepositionsTheTrackInItsClip) {
    const std::string id = manager.addTrack(track("audio_ramp44k.wav", 1.0f, 1.0f), nullptr);
    ASSERT_FALSE(id.empty());
    skipTo(3);
    manager.setCurrentTime(3.0f);
    EXPECT_EQ(manager.position(), 132300);
    EXPECT_NEAR(manager.currentTime(), 3.0, 1e-9);
    EXPECT_EQ(pull(), ramp(88200));
    EXPECT_EQ(block.channelPointer(1)[1023], ramp(88200 + 1023));
    EXPECT_EQ(pull(), ramp(88200 + kBlock));
    // At speed 2 the track covers its clip twice as fast.
    manager.setTrackSpeed(id, 2.0f);
    manager.setCurrentTime(1.5f);
    pull();
    EXPECT_NEAR(manager.findTrack(id)->mStart, 1.0f, 1e-6f);
    EXPECT_GT(block.channelPointer(0)[512], ramp(44100 - 2000));
    EXPECT_LT(block.channelPointer(0)[512], ramp(44100 + 4000));
}

// A track with a time map plays, at each moment, the material second the
// map gives there, within 40 ms, its speed changing along it: the ramp's
// value tells the material heard. From its in point and after a seek.
TEST_F(AudioTrackManagerTest, ATrackOnATimeMapSoundsTheMapsMaterialAtEachMoment) {
    // From 0.4x to 2.2x over 3 s of timeline: 3.9 s of the ramp's 4.
    const auto material = [](double t) { return 0.4 * t + 0.3 * t * t; };
    std::vector<double> table;
    for (int frame = 0; frame <= 75; ++frame) table.push_back(material(frame / 25.0));
    auto map = std::make_shared<KYVideoEngine::Core::TimeRemapper>(25.0);
    map->setFrameTable(table, 0);
    AudioTrackSettings settings = track("audio_ramp44k.wav", 0.5f, 0.5f, 3.5f);
    settings.mTimeMap = map;
    ASSERT_FALSE(manager.addTrack(settings, nullptr).empty());
    for (const double from : {0.0, 1.7}) {
        manager.setCurrentTime(static_cast<float>(from));
        std::string off;
        for (int64_t at = manager.position(); at + kBlock < int64_t{44100} * 7 / 2; at += kBlock) {
            pull();
            for (int i = 0; i < kBlock; i += 256) {
                const double t = double(at + i) / 44100.0;
                if (t < 0.5 + 0.01) continue;
                const double heard = block.channelPointer(0)[i] * 1048576.0 / 44100.0;
                if (std::abs(heard - material(t - 0.5)) > 0.04 && off.empty())
                    off = "at " + std::to_string(t) + " s: " + std::to_string(heard) +
                          " s of material, not " + std::to_string(material(t - 0.5));
            }
        }
        EXPECT_EQ(off, "") << "from " << from << " s";
    }
}

TEST_F(AudioTrackManagerTest, ASourceAt48kPlaysAtTheOutputRate) {
    ASSERT_FALSE(manager.addTrack(track("audio_ramp48k.wav", 0.0f, 0.0f), nullptr).empty());
    for (int b = 0; b < 20; ++b) pull();
    // Block 19 holds output samples 19456..20479: the ramp at 48/44.1 of them.
    const float expected = ramp(static_cast<int64_t>(19456 * 48000.0 / 44100.0));
    EXPECT_NEAR(block.channelPointer(0)[0], expected, ramp(3));
    EXPECT_NEAR(block.channelPointer(1)[1000], ramp(static_cast<int64_t>(20456 * 48000.0 / 44100.0)),
                ramp(3));
}

TEST_F(AudioTrackManagerTest, RefusedTracksGiveNoIdAndLoseTheirReader) {
    bool deleted = false;
    EXPECT_EQ(manager.addTrack(track("audio_half3s.wav", 5.0f, 4.0f),
                               new NotedReader(audioFixture("audio_half3s.wav"), &deleted)),
              "");
    EXPECT_TRUE(deleted);
    AudioTrackSettings emptyClip = track("audio_half3s.wav", 0.0f, 0.0f);
    emptyClip.mClipStart = 2.0f;
    emptyClip.mClipEnd = 1.0f;
    EXPECT_EQ(manager.addTrack(emptyClip, nullptr), "");
    EXPECT_EQ(manager.addTrack(track("no_such_file.wav", 0.0f, 0.0f), nullptr), "");

    kytest::LogCapture log;
    const std::string missing = audioFixture("no_such_file.wav");
    EXPECT_EQ(manager.addTrackFromFile(missing, 1.0f), "");
    EXPECT_EQ(log.count("++ invalid audio source " + missing), 1u);
    EXPECT_EQ(manager.trackCount(), 0);

    float seconds = -1.0f;
    EXPECT_FALSE(manager.probeDuration(missing, &seconds));
    EXPECT_EQ(seconds, -1.0f);
    EXPECT_TRUE(manager.probeDuration(audioFixture("audio_half3s.wav"), &seconds));
    EXPECT_FLOAT_EQ(seconds, 3.0f);
}

TEST_F(AudioTrackManagerTest, TracksFromFilesKeepTheirWholeLength) {
    const std::string id = manager.addTrackFromFile(audioFixture("audio_half3s.wav"), -1.0f);
    ASSERT_FALSE(id.empty());
    const AudioTrack* entry = manager.findTrack(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mInPoint, 0.0f);
    EXPECT_FLOAT_EQ(entry->mOutPoint, 2.0f);
    EXPECT_FLOAT_EQ(entry->mDuration, 3.0f);
    // The clip cut does not shorten the material's duration.
    AudioTrackSettings clipped = track("audio_half3s.wav", 0.0f, 0.0f);
    clipped.mClipStart = 1.0f;
    const std::string other = manager.addTrack(clipped, nullptr);
    EXPECT_FLOAT_EQ(manager.findTrack(other)->mDuration, 3.0f);
    // Ids differ.
    EXPECT_NE(other, id);
    EXPECT_FLOAT_EQ(manager.contentDuration(), 2.0f);
    manager.setDuration(7.5f);
    EXPECT_FLOAT_EQ(manager.duration(), 7.5f);
    EXPECT_EQ(manager.remainingSamples(), static_cast<int64_t>(7.5 * 44100));
}

TEST_F(AudioTrackManagerTest, TheTrackListSplitsCopiesUpdatesAndRemoves) {
    const std::string id = manager.addTrack(track("audio_half3s.wav", 1.0f, 1.0f, 3.0f), nullptr);
    EXPECT_EQ(manager.splitTrack(id, 0.0f), "");
    EXPECT_EQ(manager.splitTrack(id, 2.0f), "");
    EXPECT_EQ(manager.splitTrack(id, 0.5f), id);
    std::vector<AudioTrack> list = manager.tracks();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].mOutPoint, 1.5f);
    EXPECT_FLOAT_EQ(list[1].mInPoint, 1.5f);
    EXPECT_FLOAT_EQ(list[1].mOutPoint, 3.0f);
    EXPECT_EQ(manager.duplicateTrack(id), id);
    EXPECT_EQ(manager.duplicateTrack("unknown"), "");
    EXPECT_EQ(manager.trackCount(), 3);

    AudioTrackSettings changed = list[0];
    changed.mVolume = 0.25f;
    changed.mId = "ignored";
    EXPECT_TRUE(manager.updateTrack(id, changed));
    EXPECT_EQ(manager.findTrack(id)->mVolume, 0.25f);
    EXPECT_EQ(manager.findTrack(id)->mId, id);
    EXPECT_TRUE(manager.updateTrack("unknown", changed));
    changed.mStart = 9.0f;
    EXPECT_FALSE(manager.updateTrack(id, changed));

    manager.removeTrack(id);
    EXPECT_EQ(manager.trackCount(), 2);
    manager.removeTrack("unknown");
    manager.removeAllTracks();
    EXPECT_EQ(manager.trackCount(), 0);
}

TEST_F(AudioTrackManagerTest, PerTrackSettersKeepTheWindowAndAnswerForUnknownIds) {
    const std::string id = manager.addTrack(track("audio_half3s.wav", 1.0f, 2.0f, 4.0f), nullptr);
    manager.setTrackSpeed(id, 2.0f);
    const AudioTrack* entry = manager.findTrack(id);
    EXPECT_FLOAT_EQ(entry->mStart, 1.5f);
    EXPECT_FLOAT_EQ(entry->mOutPoint, 3.0f);
    EXPECT_FLOAT_EQ(manager.trackSpeed(id), 2.0f);
    manager.setTrackSpeed(id, 0.0f);
    EXPECT_FLOAT_EQ(manager.trackSpeed(id), 2.0f);
    // An open end stays open at another speed.
    const std::string open = manager.addTrack(track("audio_half3s.wav", 0.0f, 1.0f), nullptr);
    manager.setTrackSpeed(open, 1.5f);
    EXPECT_EQ(manager.findTrack(open)->mOutPoint, 0.0f);
    EXPECT_FLOAT_EQ(manager.findTrack(open)->mStart, 1.0f - 1.0f / 1.5f);
    manager.setTrackOutPointShifted(id, 5.0f);
    EXPECT_FLOAT_EQ(entry->mStart, 4.5f);
    EXPECT_FLOAT_EQ(entry->mInPoint, 2.0f);
    manager.setTrackFadeIn(id, 0.5f);
    manager.setTrackFadeOut(id, 0.25f);
    manager.setTrackLoop(id, true);
    manager.setTrackPitch(id, 1.5f);
    manager.setTrackVolume(id, 0.7f);
    EXPECT_EQ(manager.trackFadeIn(id), 0.5f);
    EXPECT_EQ(manager.trackFadeOut(id), 0.25f);
    EXPECT_TRUE(manager.trackLoop(id));
    EXPECT_EQ(manager.trackPitch(id), 1.5f);
    EXPECT_EQ(manager.trackVolume(id), 0.7f);

    EXPECT_EQ(manager.trackSpeed("x"), 0.0f);
    EXPECT_EQ(manager.trackPitch("x"), 1.0f);
    EXPECT_EQ(manager.trackVolume("x"), 0.0f);
    EXPECT_EQ(manager.trackFadeIn("x"), 0.0f);
    EXPECT_FALSE(manager.trackLoop("x"));
    EXPECT_EQ(manager.findTrack("x"), nullptr);
    manager.setTransportMark(7);
}

TEST_F(AudioTrackManagerTest, TheEndOfTheTimelineFadesOutAndStops) {
    ASSERT_FALSE(manager.addTrack(track("audio_half3s.wav", 0.0f, 0.0f, 0.1f), nullptr).empty());
    manager.setDuration(0.05f);
    pull();
    EXPECT_TRUE(blockIs(0.5f));
    pull();
    pull();
    // The end, sample 2205, is sample 157 of this block: what lies before it
    // is heard, then the sound fades out over 256 samples.
    EXPECT_EQ(block.channelPointer(0)[156], 0.5f);
    EXPECT_LT(block.channelPointer(0)[157 + 200], 0.5f);
    EXPECT_EQ(block.channelPointer(1)[157 + 256], 0.0f);
    EXPECT_TRUE(manager.isFinished());
    EXPECT_TRUE(manager.isStopped());
    pull();
    EXPECT_TRUE(blockIs(0.0f));
    // Back in the timeline and prepared again, it plays on.
    manager.setCurrentTime(0.0f);
    EXPECT_FALSE(manager.isFinished());
    manager.prepare();
    pull();
    EXPECT_TRUE(blockIs(0.5f));
}

}  // namespace
