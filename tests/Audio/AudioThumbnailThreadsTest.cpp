// Thumbnails read in the background on their cache's thread from a real
// file: slice by slice up to completion, into the cache and back out of it,
// queried and reset while the reading goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/AudioThumbnailCache.h"
#include "Render/Audio/MemoryOutputStream.h"

using namespace KYVideoEngine::Audio;

namespace {

const std::string kWav = std::string(KY_FIXTURE_DIR) + "/thumb_100000.wav";
const std::string kLongerWav = std::string(KY_FIXTURE_DIR) + "/audio_mono441.wav";

std::unique_ptr<AudioReader> openReader(const std::string& path) {
    auto reader = std::make_unique<AudioFFmpegReader>(path.c_str());
    return reader->isValid() ? std::move(reader) : nullptr;
}

std::vector<uint8_t> storedForm(AudioThumbnail& thumbnail) {
    ByteBlock block;
    {
        MemoryOutputStream out(block, false);
        thumbnail.writeTo(out);
    }
    return std::vector<uint8_t>(block.data(), block.data() + block.size());
}

bool waitUntilComplete(AudioThumbnail& thumbnail) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!thumbnail.isComplete() || thumbnail.finishedSamples() == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

int32_t int32At(const std::vector<uint8_t>& form, size_t offset) {
    return int32_t(uint32_t(form[offset]) | uint32_t(form[offset + 1]) << 8 |
                   uint32_t(form[offset + 2]) << 16 | uint32_t(form[offset + 3]) << 24);
}

TEST(AudioThumbnailThreads, AFileIsReadInSlicesThenServedFromTheCache) {
    std::unique_ptr<AudioReader> reader = openReader(kWav);
    ASSERT_TRUE(reader) << kWav;
    ASSERT_EQ(reader->sampleCount(), 100000);
    AudioThumbnailCache cache(12);
    AudioThumbnail thumbnail(512, &cache);
    thumbnail.attachReader(std::move(reader), 4711);
    EXPECT_EQ(thumbnail.sourceHash(), 4711);
    EXPECT_EQ(thumbnail.channelCount(), 1);
    EXPECT_DOUBLE_EQ(thumbnail.lengthSeconds(), 100000.0 / 44100.0);
    ASSERT_TRUE(waitUntilComplete(thumbnail));

    // One slice of 100,000 samples: levels for the 195 whole blocks only.
    EXPECT_EQ(thumbnail.finishedSamples(), 99840);
    const std::vector<uint8_t> form = storedForm(thumbnail);
    EXPECT_EQ(int32At(form, 24), 196);
    ASSERT_EQ(form.size(), 52u + 196 * 2);
    // lavfi's sine peaks at 1/8 of full scale (15.875 of 127), and every
    // block of 512 holds both of its peaks.
    EXPECT_EQ(int8_t(form[52]), -16);
    EXPECT_EQ(int8_t(form[53]), 16);
    EXPECT_EQ(form[52 + 195 * 2], 0);
    EXPECT_EQ(form[52 + 195 * 2 + 1], 0);
    EXPECT_FLOAT_EQ(thumbnail.peakLevel(), 16.0f / 127.0f);

    // The finished thumbnail went into the cache: a second one with the same
    // hash is complete at once, with nothing read in the background.
    const auto stored = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    AudioThumbnail probe(512, nullptr);
    while (!cache.loadInto(probe, 4711) && std::chrono::steady_clock::now() < stored)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    AudioThumbnail again(512, &cache);
    again.attachReader(openReader(kWav), 4711);
    EXPECT_TRUE(again.isComplete());
    EXPECT_EQ(again.finishedSamples(), 99840);
    EXPECT_EQ(storedForm(again), form);
}

// A reader of a given length that reports its own deletion.
class EmptyReader : public AudioReader {
public:
    explicit EmptyReader(bool& deleted) : mDeleted(deleted) {
        mSampleRate = 44100.0;
        mNumChannels = 2;
        mFloatSamples = true;
    }
    ~EmptyReader() override { mDeleted = true; }
    bool isValid() const override { return true; }
    bool readInto(int**, int, int, int64_t, int) override { return true; }

private:
    bool& mDeleted;
};

TEST(AudioThumbnailThreads, AReaderWithNothingToReadIsDroppedAtOnce) {
    AudioThumbnailCache cache(2);
    AudioThumbnail thumbnail(512, &cache);
    bool deleted = false;
    thumbnail.attachReader(std::make_unique<EmptyReader>(deleted), 9);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(cache.thread().clientCount(), 0);
    EXPECT_TRUE(thumbnail.isComplete());
    EXPECT_EQ(thumbnail.channelCount(), 2);
    EXPECT_EQ(thumbnail.sourceHash(), 9);
}

TEST(AudioThumbnailThreads, QueriesAndResetsWhileThumbnailsShareTheThread) {
    AudioThumbnailCache cache(4);
    std::vector<std::unique_ptr<AudioThumbnail>> thumbnails;
    for (int i = 0; i < 3; ++i) {
        thumbnails.push_back(std::make_unique<AudioThumbnail>(16, &cache));
        std::unique_ptr<AudioReader> reader = openReader(kLongerWav);
        ASSERT_TRUE(reader) << kLongerWav;
        thumbnails.back()->attachReader(std::move(reader), 100 + i);
    }
    std::atomic<bool> done{false};
    std::thread viewer([&] {
        while (!done.load()) {
            for (auto& thumbnail : thumbnails) {
                float low = 0.0f;
                float high = 0.0f;
                thumbnail->levelRange(0.0, 2.0, 0, low, high);
                thumbnail->peakLevel();
                thumbnail->progress();
                EXPECT_LE(low, high + 1.0f / 128);
            }
        }
    });
    // One is dropped and started again on other material half way through.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    thumbnails[1]->attachReader(openReader(kWav), 200);
    for (auto& thumbnail : thumbnails) EXPECT_TRUE(waitUntilComplete(*thumbnail));
    thumbnails[2]->reset();
    done = true;
    viewer.join();
    EXPECT_EQ(thumbnails[0]->finishedSamples(), 88192);
    EXPECT_EQ(thumbnails[1]->finishedSamples(), 100000);
    EXPECT_EQ(thumbnails[2]->channelCount(), 0);
    thumbnails.clear();
}

}  // namespace
