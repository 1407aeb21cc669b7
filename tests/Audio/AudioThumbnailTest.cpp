// Audio thumbnails filled from sample buffers: the level pairs, the range
// queries, the "jatm" stored form with the records it refuses, and the
// cache's least-recently-used replacement.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/AudioThumbnailCache.h"
#include "Render/Audio/MemoryInputStream.h"
#include "Render/Audio/MemoryOutputStream.h"
#include "Render/Audio/ThumbData.h"

using namespace KYVideoEngine::Audio;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes storedForm(AudioThumbnail& thumbnail) {
    ByteBlock block;
    {
        MemoryOutputStream out(block, false);
        thumbnail.writeTo(out);
    }
    return Bytes(block.data(), block.data() + block.size());
}

bool readForm(AudioThumbnail& thumbnail, const Bytes& form) {
    MemoryInputStream in(form.data(), form.size(), false);
    return thumbnail.readFrom(in);
}

// A "jatm" record with the header fields given and pairBytes of levels.
Bytes record(int s, int64_t total, int64_t finished, int entries, int channels, int rate, size_t pairBytes) {
    ByteBlock block;
    {
        MemoryOutputStream out(block, false);
        out.write("jatm", 4);
        out.writeInt32(s);
        out.writeInt64(total);
        out.writeInt64(finished);
        out.writeInt32(entries);
        out.writeInt32(channels);
        out.writeInt32(rate);
        out.writeFill(0, 16);
        for (size_t i = 0; i < pairBytes; ++i) out.writeInt8(char(i % 100));
    }
    return Bytes(block.data(), block.data() + block.size());
}

// Stereo: channel 0 a ramp from -1 to 1 over each block of 512, channel 1
// the constant 0.25.
void fillStereo(AudioBuffer<float>& buffer) {
    for (int i = 0; i < buffer.numSamples(); ++i) {
        buffer.writePointer(0)[i] = -1.0f + 2.0f * float(i % 512) / 511.0f;
        buffer.writePointer(1)[i] = 0.25f;
    }
}

// A thumbnail of 4096 stereo samples at 1000 Hz and S = 512.
void fillThumbnail(AudioThumbnail& thumbnail) {
    AudioBuffer<float> buffer(2, 4096);
    fillStereo(buffer);
    thumbnail.setFormat(2, 1000.0, 4096);
    thumbnail.appendBlock(0, buffer, 0, 4096);
}

TEST(AudioThumbnailLevels, RangesBecomeSignedBytePairs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float low, high;
        MinMaxValue stored;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, {0, 1}},       {-1.0f, 1.0f, {-127, 127}}, {1.0f, 1.0f, {126, 127}},
        {-2.0f, 3.0f, {-128, 127}}, {0.5f, 0.5f, {64, 65}},     {-0.5f, -0.5f, {-64, -63}},
        {nan, 0.5f, {0, 64}},       {nan, nan, {0, 1}},         {-1.0f, -1.0f, {-127, -126}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.high));
        MinMaxValue value;
        Range<float> range;
        range.start = c.low;
        range.end = c.high;
        value.setFromRange(range);
        EXPECT_EQ(value, c.stored);
    }
    EXPECT_EQ(MinMaxValue(-100, 20).peak(), 100);
}

TEST(AudioThumbnailLevels, RangesOfEntriesSkipEmptySpans) {
    ThumbData data(4);
    const MinMaxValue values[4] = {{5, 5}, {5, 5}, {-10, 3}, {-2, 40}};
    data.write(values, 0, 4);
    struct Case {
        int64_t first, last;
        MinMaxValue out;
    };
    for (const Case& c : {Case{0, 1, MinMaxValue(1, 0)}, Case{-1, 3, MinMaxValue(1, 0)},
                          Case{5, 9, MinMaxValue(1, 0)}, Case{1, 2, MinMaxValue(-10, 5)},
                          Case{2, 100, MinMaxValue(-10, 40)}, Case{3, 3, MinMaxValue(-2, 40)}}) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        MinMaxValue out;
        data.rangeOf(c.first, c.last, out);
        EXPECT_EQ(out, c.out);
    }
    EXPECT_EQ(data.peak(), 40);
    EXPECT_EQ(ThumbData().peak(), -1);
    // Writing past the end grows the channel.
    data.write(values + 2, 6, 1);
    EXPECT_EQ(data.size(), 7);
    EXPECT_EQ(data.entry(5), MinMaxValue());
}

TEST(AudioThumbnail, BlocksOfSamplesAnswerLevelQueries) {
    AudioThumbnail thumbnail(512, nullptr);
    fillThumbnail(thumbnail);
    EXPECT_EQ(thumbnail.channelCount(), 2);
    EXPECT_EQ(thumbnail.finishedSamples(), 4096);
    EXPECT_TRUE(thumbnail.isComplete());
    EXPECT_DOUBLE_EQ(thumbnail.lengthSeconds(), 4.096);
    EXPECT_DOUBLE_EQ(thumbnail.progress(), 1.0);
    EXPECT_FLOAT_EQ(thumbnail.peakLevel(), 1.0f);

    struct Case {
        double start, end;
        int channel;
        float low, high;
    };
    const std::vector<Case> cases = {
        {0.0, 0.5, 0, -127.0f / 128, 127.0f / 128},
        {0.0, 3.0, 1, 32.0f / 128, 33.0f / 128},
        // The partial last block's (0, 0) counts.
        {0.0, 4.0, 1, 0.0f, 33.0f / 128},
        // Past the end of the data: the empty value.
        {10.0, 11.0, 0, 1.0f / 128, 0.0f},
        // A channel it does not have.
        {0.0, 1.0, 2, 0.0f, 0.0f},
        {0.0, 1.0, -1, 0.0f, 0.0f},
        // A start before 0 counts from the first entry.
        {-3.0, 0.2, 1, 32.0f / 128, 33.0f / 128},
        {std::nan(""), 1e300, 0, -127.0f / 128, 127.0f / 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " channel " + std::to_string(c.channel));
        float low = -9.0f;
        float high = -9.0f;
        thumbnail.levelRange(c.start, c.end, c.channel, low, high);
        EXPECT_FLOAT_EQ(low, c.low);
        EXPECT_FLOAT_EQ(high, c.high);
    }

    // Without a sample rate every query gives zeros.
    AudioThumbnail noRate(512, nullptr);
    AudioBuffer<float> buffer(2, 512);
    fillStereo(buffer);
    noRate.setFormat(2, 0.0, 512);
    noRate.appendBlock(0, buffer, 0, 512);
    float low = -9.0f;
    float high = -9.0f;
    noRate.levelRange(0.0, 1.0, 0, low, high);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 0.0f);
    EXPECT_EQ(noRate.lengthSeconds(), 0.0);
    EXPECT_EQ(AudioThumbnail(512, nullptr).peakLevel(), 0.0f);
}

TEST(AudioThumbnail, BlocksAppendedInPiecesFillTheirEntries) {
    AudioBuffer<float> buffer(2, 4096);
    fillStereo(buffer);
    AudioThumbnail whole(512, nullptr);
    fillThumbnail(whole);

    AudioThumbnail pieces(512, nullptr);
    pieces.setFormat(2, 1000.0, 4096);
    for (int start = 0; start < 4096; start += 1024) pieces.appendBlock(start, buffer, start, 1024);
    EXPECT_EQ(storedForm(pieces), storedForm(whole));

    // A partial last block gets the levels of what it has; the finished
    // count only moves on from where it stood.
    AudioThumbnail partial(512, nullptr);
    partial.setFormat(2, 1000.0, 1000);
    partial.appendBlock(512, buffer, 0, 488);
    EXPECT_EQ(partial.finishedSamples(), 0);
    partial.appendBlock(0, buffer, 0, 512);
    EXPECT_EQ(partial.finishedSamples(), 512);
    EXPECT_TRUE(partial.isComplete());

    // Nothing happens for blocks outside the buffer or before sample 0.
    const Bytes before = storedForm(partial);
    partial.appendBlock(-512, buffer, 0, 512);
    partial.appendBlock(0, buffer, 5000, 512);
    partial.appendBlock(0, buffer, 0, 0);
    EXPECT_EQ(storedForm(partial), before);
}

TEST(AudioThumbnail, PositionsPastTwoToThe31SamplesKeepTheirPlace) {
    // Nineteen hours at 44.1 kHz: entry and sample numbers beyond 32 bits.
    const int64_t total = 3000000000;
    AudioThumbnail thumbnail(512, nullptr);
    thumbnail.setFormat(1, 44100.0, total);
    AudioBuffer<float> loud(1, 512);
    for (int i = 0; i < 512; ++i) loud.writePointer(0)[i] = i % 2 ? 0.5f : -0.5f;
    const int64_t start = (total / 512 - 1) * 512;
    thumbnail.appendBlock(start, loud, 0, 512);
    float low = 0.0f;
    float high = 0.0f;
    const double at = double(start) / 44100.0;
    thumbnail.levelRange(at, at + 0.001, 0, low, high);
    EXPECT_FLOAT_EQ(low, -64.0f / 128);
    EXPECT_FLOAT_EQ(high, 64.0f / 128);
    thumbnail.levelRange(0.0, 1000.0, 0, low, high);
    EXPECT_FLOAT_EQ(high, 0.0f);
    EXPECT_DOUBLE_EQ(thumbnail.lengthSeconds(), double(total) / 44100.0);
}

TEST(AudioThumbnailStoredForm, AnEmptyThumbnailIsTheHeaderAlone) {
    AudioThumbnail empty(512, nullptr);
    const Bytes form = storedForm(empty);
    ASSERT_EQ(form.size(), 52u);
    EXPECT_EQ(std::string(form.begin(), form.begin() + 4), "jatm");
    EXPECT_EQ(form, record(512, 0, 0, 0, 0, 0, 0));

    AudioThumbnail back(64, nullptr);
    fillThumbnail(back);
    EXPECT_TRUE(readForm(back, form));
    EXPECT_EQ(back.channelCount(), 0);
    EXPECT_EQ(back.samplesPerThumbSample(), 512);
    EXPECT_EQ(storedForm(back), form);
}

TEST(AudioThumbnailStoredForm, LevelsRoundTripOrderedBySampleThenChannel) {
    AudioThumbnail thumbnail(512, nullptr);
    fillThumbnail(thumbnail);
    const Bytes form = storedForm(thumbnail);
    // 9 entries (4096 / 512 + 1) of 2 channels.
    ASSERT_EQ(form.size(), 52u + 9 * 2 * 2);
    const Bytes firstPairs(form.begin() + 52, form.begin() + 56);
    EXPECT_EQ(firstPairs, (Bytes{uint8_t(-127), 127, 32, 33}));
    // The partial last block has no levels.
    EXPECT_EQ(Bytes(form.end() - 4, form.end()), (Bytes{0, 0, 0, 0}));

    AudioThumbnail back(64, nullptr);
    ASSERT_TRUE(readForm(back, form));
    EXPECT_EQ(storedForm(back), form);
    EXPECT_EQ(back.channelCount(), 2);
    EXPECT_TRUE(back.isComplete());
    float low = 0.0f;
    float high = 0.0f;
    back.levelRange(0.0, 3.0, 1, low, high);
    EXPECT_FLOAT_EQ(low, 32.0f / 128);

    // Only the integer part of the sample rate is kept.
    AudioThumbnail fractional(512, nullptr);
    fractional.setFormat(1, 44100.7, 10);
    ASSERT_TRUE(readForm(back, storedForm(fractional)));
    EXPECT_DOUBLE_EQ(back.lengthSeconds(), 10.0 / 44100.0);
}

TEST(AudioThumbnailStoredForm, UnsoundRecordsAreRefusedAndChangeNothing) {
    Bytes badMagic = record(512, 10, 10, 1, 1, 1000, 2);
    badMagic[3] = 'x';
    struct Case {
        const char* name;
        Bytes form;
    };
    const std::vector<Case> cases = {
        {"another magic", badMagic},
        {"cut inside the magic", Bytes{'j', 'a'}},
        {"S of 0", record(0, 10, 10, 1, 1, 1000, 2)},
        {"negative S", record(-512, 10, 10, 1, 1, 1000, 2)},
        {"negative channel count", record(512, 10, 10, 1, -1, 1000, 0)},
        {"65 channels", record(512, 10, 10, 1, 65, 1000, 130)},
        {"negative entry count", record(512, 10, 10, -1, 1, 1000, 0)},
        {"2^30 entries", record(512, 10, 10, 1 << 30, 2, 1000, 8)},
        {"fewer pairs than counted", record(512, 10, 10, 3, 2, 1000, 10)},
        {"header cut before S", Bytes{'j', 'a', 't', 'm', 1}},
    };
    AudioThumbnail thumbnail(512, nullptr);
    fillThumbnail(thumbnail);
    const Bytes before = storedForm(thumbnail);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readForm(thumbnail, c.form));
        EXPECT_EQ(storedForm(thumbnail), before);
    }

    // A record cut after its sample count reads the rest as zeros.
    Bytes cut = record(256, 777, 0, 0, 0, 0, 0);
    cut.resize(16);
    ASSERT_TRUE(readForm(thumbnail, cut));
    EXPECT_EQ(thumbnail.samplesPerThumbSample(), 256);
    EXPECT_EQ(thumbnail.channelCount(), 0);
    EXPECT_EQ(storedForm(thumbnail), record(256, 777, 0, 0, 0, 0, 0));
    // 64 channels and exactly the pairs counted are sound.
    EXPECT_TRUE(readForm(thumbnail, record(512, 10, 10, 2, 64, 1000, 256)));
    EXPECT_EQ(thumbnail.channelCount(), 64);
}

class AudioThumbnailCacheTest : public ::testing::Test {
protected:
    // A thumbnail whose length in samples names it.
    void storeNamed(AudioThumbnailCache& cache, int64_t hash) {
        AudioThumbnail thumbnail(512, nullptr);
        thumbnail.setFormat(1, 1000.0, 1000 + hash);
        cache.store(thumbnail, hash);
    }
    // The length of the thumbnail the cache holds for hash, -1 when none.
    int64_t loadedName(AudioThumbnailCache& cache, int64_t hash) {
        AudioThumbnail thumbnail(512, nullptr);
        if (!cache.loadInto(thumbnail, hash)) return -1;
        return int64_t(std::lround(thumbnail.lengthSeconds() * 1000.0)) - 1000;
    }
};

TEST_F(AudioThumbnailCacheTest, AFullCacheReplacesItsLeastRecentlyUsedEntry) {
    AudioThumbnailCache cache(12);
    for (int64_t hash = 1; hash <= 12; ++hash) storeNamed(cache, hash);
    // Loading hash 1 makes hash 2 the least recently used.
    EXPECT_EQ(loadedName(cache, 1), 1);
    storeNamed(cache, 13);
    EXPECT_EQ(loadedName(cache, 2), -1);
    for (int64_t hash : {1, 3, 12, 13}) EXPECT_EQ(loadedName(cache, hash), hash);
    // Storing a held hash again replaces its form, not another entry.
    storeNamed(cache, 13);
    for (int64_t hash = 3; hash <= 13; ++hash) EXPECT_EQ(loadedName(cache, hash), hash);

    cache.remove(5);
    EXPECT_EQ(loadedName(cache, 5), -1);
    EXPECT_EQ(loadedName(cache, 6), 6);
    cache.clear();
    EXPECT_EQ(loadedName(cache, 6), -1);
}

TEST_F(AudioThumbnailCacheTest, AMaximumBelowOneCountsAsOne) {
    for (int maximum : {0, -5}) {
        AudioThumbnailCache cache(maximum);
        EXPECT_EQ(cache.maximumEntries(), 1);
        storeNamed(cache, 7);
        storeNamed(cache, 8);
        EXPECT_EQ(loadedName(cache, 7), -1);
        EXPECT_EQ(loadedName(cache, 8), 8);
    }
}

// A cache that keeps its forms in a second store as well and loads what it
// does not hold from there, as a disk-backed cache would.
class BackedCache : public AudioThumbnailCache {
public:
    BackedCache() : AudioThumbnailCache(1) {}
    std::map<int64_t, Bytes> backing;

protected:
    void onThumbnailStored(AudioThumbnail& thumbnail, int64_t hash) override {
        backing[hash] = storedForm(thumbnail);
    }
    bool loadMissing(AudioThumbnail& thumbnail, int64_t hash) override {
        const auto it = backing.find(hash);
        return it != backing.end() && readForm(thumbnail, it->second);
    }
};

TEST_F(AudioThumbnailCacheTest, ASubclassStoresAndLoadsWhatTheMemoryDoesNotHold) {
    BackedCache cache;
    storeNamed(cache, 1);
    storeNamed(cache, 2);
    EXPECT_EQ(cache.backing.size(), 2u);
    EXPECT_EQ(loadedName(cache, 1), 1);
    EXPECT_EQ(loadedName(cache, 3), -1);
}

}  // namespace
