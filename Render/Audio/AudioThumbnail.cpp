/*
 * Reduces sound to the extremes of each block and answers level queries from them. Levels arrive
 * by three routes: a LevelDataSource started through attachReader, a stored record through
 * readFrom, or sample buffers through appendBlock, which hands its runs to storeLevels, where the
 * finished count advances. mLock guards the channel data, while the counts and the rate are
 * atomics that the simple getters read without it. The level source must be dropped before mLock
 * is taken, and the cache must be called with mLock free, because it holds its own lock while it
 * calls back into readFrom or writeTo.
 */
#include "Render/Audio/AudioThumbnail.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "Render/Audio/AudioThumbnailCache.h"
#include "Render/Audio/BufferedInputStream.h"
#include "Render/Audio/ByteBlock.h"
#include "Render/Audio/LevelDataSource.h"
#include "Render/Audio/OutputStream.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

namespace {

constexpr char kMagic[4] = {'j', 'a', 't', 'm'};
constexpr int kReadBufferBytes = 4096;
// writeTo fills these with two 64-bit zeros and readFrom skips them. The fields before them take 4
// + 4 + 8 + 8 + 4 + 4 + 4 = 36 bytes, so the level pairs begin at byte 52.
constexpr int kReservedBytes = 16;

// A thumbnail sample index of a position in samples (a double), truncated
// toward zero and kept within int64.
int64_t thumbIndexAt(double samples) {
    // The negated test also catches NaN. Both limits lie inside 2^63, about 9.22e18, because
    // casting a double outside int64 is undefined.
    if (!(samples > -9.0e18)) return std::isnan(samples) ? 0 : INT64_MIN;
    if (samples > 9.0e18) return INT64_MAX;
    return int64_t(samples);
}

// The lowest and highest of count samples, NaN counting as 0; (0, 0) for
// none.
Range<float> sampleRange(const float* samples, int count) {
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float value = std::isnan(samples[i]) ? 0.0f : samples[i];
        // The first sample sets both ends, so a block running from 0.2 to 0.5 has 0.2 as its low
        // and not the initial 0.
        if (i == 0 || value < low) low = value;
        if (i == 0 || value > high) high = value;
    }
    return Range<float>(low, high);
}

}  // namespace

// S is used as a divisor, hence at least 1.
AudioThumbnail::AudioThumbnail(int samplesPerThumbSample, AudioThumbnailCache* cache)
    : mCache(cache), mSamplesPerThumbSample(std::max(1, samplesPerThumbSample)) {}

AudioThumbnail::~AudioThumbnail() {
    reset();
}

void AudioThumbnail::reset() {
    // Deleting the source waits for its running slice, which may be waiting
    // for mLock: never with mLock held.
    std::unique_ptr<LevelDataSource> source = std::move(mLevelSource);
    source.reset();
    LockGuard guard(mLock);
    clearData();
}

void AudioThumbnail::clearData() {
    mChannels.clear();
    mFinishedSamples = 0;
    mTotalSamples = 0;
    mNumChannels = 0;
    mSampleRate = 0.0;
}

void AudioThumbnail::ensureChannels(int64_t entries) {
    entries = std::clamp<int64_t>(entries, 0, ThumbData::kMaxEntries);
    try {
        while (int(mChannels.size()) < mNumChannels.load())
            mChannels.push_back(std::make_unique<ThumbData>(entries));
    } catch (const std::bad_alloc&) {
        Core::logError("Audio thumbnail: no memory for %d channels of %lld levels", mNumChannels.load(),
                       static_cast<long long>(entries));
        // Dropping the whole set keeps a thumbnail from holding just some of its channels.
        mChannels.clear();
        mNumChannels = 0;
    }
}

void AudioThumbnail::attachReader(std::unique_ptr<AudioReader> reader, int64_t hash) {
    reset();
    if (reader) attachLevelSource(std::make_unique<LevelDataSource>(*this, std::move(reader), hash));
}

bool AudioThumbnail::attachLevelSource(std::unique_ptr<LevelDataSource> source) {
    mFinishedSamples = 0;
    // An incomplete stored form still fills the thumbnail, and the finished count it brought is
    // handed to begin below; without one that count is 0.
    if (mCache && mCache->loadInto(*this, source->hash()) && isComplete()) {
        source->adoptStored(mTotalSamples.load(), mSampleRate.load(), mNumChannels.load(),
                            mFinishedSamples.load());
        mLevelSource = std::move(source);
        return mSampleRate.load() > 0.0 && mTotalSamples.load() > 0;
    }
    mLevelSource = std::move(source);
    LockGuard guard(mLock);
    mLevelSource->begin(mFinishedSamples.load());
    mTotalSamples = mLevelSource->length();
    mSampleRate = mLevelSource->sampleRate();
    mNumChannels = mLevelSource->numChannels();
    // Ten minutes at 48000 with S = 512 are 28800000 samples, which makes 56250 + 1 levels; the
    // extra one leaves room for a partial last block.
    ensureChannels(std::min(mTotalSamples.load() / samplesPerThumbSample() + 1, kPreparedEntries));
    return mSampleRate.load() > 0.0 && mTotalSamples.load() > 0;
}

bool AudioThumbnail::readFrom(InputStream& input) {
    BufferedInputStream in(input, kReadBufferBytes);
    for (char expected : kMagic) {
        if (in.readInt8() != expected) return false;
    }
    const int samplesPerThumbSample = in.readInt32();
    const int64_t total = in.readInt64();
    const int64_t finished = in.readInt64();
    const int entries = in.readInt32();
    const int channels = in.readInt32();
    const int sampleRate = in.readInt32();
    in.skip(kReservedBytes);
    if (samplesPerThumbSample <= 0 || channels < 0 || channels > kMaxChannels || entries < 0) return false;
    // Counts of samples are never negative, and no more are finished than
    // there are: such a record was not written by a thumbnail.
    if (total < 0 || finished < 0 || finished > total) {
        Core::logWarn("Audio thumbnail: a stored record counts %lld samples, %lld finished; it is refused",
                      static_cast<long long>(total), static_cast<long long>(finished));
        return false;
    }

    // The pairs are read before anything changes: a record that holds fewer
    // than it counts is refused whole, and a count that the data does not
    // back never allocates (the block grows only as bytes arrive).
    const int64_t pairBytes = 2 * int64_t(entries) * channels;
    const int64_t remaining = in.remainingBytes();
    // A negative remaining count skips this test and leaves a short record to be caught by the
    // read below.
    if (remaining >= 0 && pairBytes > remaining) return false;
    ByteBlock levels;
    if (pairBytes > 0 && in.readIntoBlock(levels, pairBytes) != pairBytes) return false;

    LockGuard guard(mLock);
    clearData();
    mSamplesPerThumbSample = samplesPerThumbSample;
    mTotalSamples = total;
    mFinishedSamples = finished;
    mNumChannels = channels;
    mSampleRate = double(sampleRate);
    ensureChannels(entries);
    // This is 0 when ensureChannels ran out of memory; no pairs are copied then, and the record
    // still counts as read.
    const int stored = int(mChannels.size());
    std::vector<MinMaxValue> pairs(size_t(entries) * size_t(stored));
    if (!pairs.empty()) std::memcpy(pairs.data(), levels.data(), pairs.size() * sizeof(MinMaxValue));
    levels.clear();
    for (int c = 0; c < stored; ++c) {
        MinMaxValue* entry = mChannels[size_t(c)]->data();
        // Pairs lie by entry, then by channel: in stereo, entry 3 of channel 1 is pair 3 * 2 + 1 =
        // 7.
        for (int64_t i = 0; i < entries; ++i) entry[i] = pairs[i * stored + c];
    }
    return true;
}

void AudioThumbnail::writeTo(OutputStream& output) {
    LockGuard guard(mLock);
    // Counted from the channel data and not from mNumChannels, so that the header matches the
    // pairs that follow it.
    const int channels = int(mChannels.size());
    const int64_t entries = channels > 0 ? mChannels[0]->size() : 0;
    output.write(kMagic, sizeof kMagic);
    output.writeInt32(samplesPerThumbSample());
    output.writeInt64(mTotalSamples.load());
    output.writeInt64(mFinishedSamples.load());
    output.writeInt32(int(entries));
    output.writeInt32(channels);
    // The rate is stored as a whole number: 44100.5 comes back as 44100.
    output.writeInt32(int(std::clamp(mSampleRate.load(), double(INT_MIN), double(INT_MAX))));
    output.writeInt64(0);
    output.writeInt64(0);
    // By thumbnail sample, then by channel; a channel shorter than the first
    // gives (0, 0) pairs.
    std::vector<MinMaxValue> pairs(size_t(entries * channels));
    for (int c = 0; c < channels; ++c) {
        const ThumbData& data = *mChannels[size_t(c)];
        const int64_t n = std::min(entries, data.size());
        for (int64_t i = 0; i < n; ++i) pairs[size_t(i * channels + c)] = data.entry(i);
    }
    if (!pairs.empty()) output.write(pairs.data(), pairs.size() * sizeof(MinMaxValue));
}

double AudioThumbnail::lengthSeconds() const {
    const double rate = mSampleRate.load();
    return rate > 0.0 ? double(mTotalSamples.load()) / rate : 0.0;
}

bool AudioThumbnail::isComplete() const {
    // finished >= total - S, without forming total - S below INT64_MIN.
    const int64_t total = mTotalSamples.load();
    const int64_t s = samplesPerThumbSample();
    // With 1000 samples and S = 256, 744 finished are enough, so three blocks (768) complete it.
    // Zero of zero counts as complete too.
    return total < INT64_MIN + s || mFinishedSamples.load() >= total - s;
}

double AudioThumbnail::progress() const {
    const double done = double(mFinishedSamples.load()) / double(std::max<int64_t>(1, mTotalSamples.load()));
    return std::clamp(done, 0.0, 1.0);
}

float AudioThumbnail::peakLevel() {
    LockGuard guard(mLock);
    int peak = 0;
    for (const auto& channel : mChannels) peak = std::max(peak, channel->peak());
    // Divided by 127, so the highest signed byte gives exactly 1.0, whereas levelRange divides by
    // 128.
    return float(std::clamp(peak, 0, 127)) / 127.0f;
}

void AudioThumbnail::levelRange(double startSeconds, double endSeconds, int channel, float& low,
                                float& high) {
    LockGuard guard(mLock);
    MinMaxValue result;
    const double rate = mSampleRate.load();
    if (channel >= 0 && channel < int(mChannels.size()) && rate > 0.0) {
        const double s = samplesPerThumbSample();
        // The start rounds down and the end rounds up: at 48000 with S = 512, 0.1 s to 0.2 s goes
        // from 9.375 to 9 and from 18.75 to 19.
        const int64_t first = thumbIndexAt(startSeconds * rate / s);
        const int64_t last = thumbIndexAt((endSeconds * rate + s - 1.0) / s);
        mChannels[size_t(channel)]->rangeOf(std::max<int64_t>(first, 0), last, result);
    }
    low = float(result.minimum()) / 128.0f;
    high = float(result.maximum()) / 128.0f;
}

int64_t AudioThumbnail::sourceHash() const {
    return mLevelSource ? mLevelSource->hash() : 0;
}

void AudioThumbnail::setFormat(int channels, double sampleRate, int64_t totalSamples) {
    // Has to come before the lock, since reset waits for a running slice that may itself want
    // mLock.
    reset();
    LockGuard guard(mLock);
    mNumChannels = std::clamp(channels, 0, kMaxChannels);
    mSampleRate = sampleRate;
    mTotalSamples = totalSamples;
    ensureChannels(totalSamples / samplesPerThumbSample() + 1);
}

void AudioThumbnail::appendBlock(int64_t startSample, const AudioBuffer<float>& buffer, int offset,
                                 int count) {
    // Only samples the buffer holds, at source positions from 0 on.
    if (startSample < 0 || offset < 0 || offset > buffer.numSamples()) return;
    count = std::min(count, buffer.numSamples() - offset);
    const int64_t s = samplesPerThumbSample();
    // Written as a subtraction so that the sum for last below cannot overflow.
    if (count <= 0 || startSample > INT64_MAX - count - s) return;
    // Start 1024 and count 1000 with S = 512 give first = 2 and last = 4: two levels, the second
    // taken from the remaining 488 samples.
    const int64_t first = startSample / s;
    const int64_t last = (startSample + count + s - 1) / s;
    const int64_t m = last - first;
    if (m <= 0) return;

    LockGuard guard(mLock);
    const int k = std::min(buffer.numChannels(), int(mChannels.size()));
    std::vector<MinMaxValue> runs;
    try {
        runs.resize(size_t(m * k));
    } catch (const std::bad_alloc&) {
        Core::logError("Audio thumbnail: no memory for %lld levels", static_cast<long long>(m * k));
        return;
    }
    for (int c = 0; c < k; ++c) {
        const float* samples = buffer.readPointer(c, offset);
        for (int64_t i = 0; i < m; ++i) {
            const int n = int(std::min<int64_t>(s, count - i * s));
            runs[size_t(c * m + i)].setFromRange(sampleRange(samples + i * s, n));
        }
    }
    storeLevels(runs.data(), first, k, m);
}

void AudioThumbnail::storeLevels(const MinMaxValue* runs, int64_t firstIndex, int channels, int64_t count) {
    if (firstIndex < 0 || count <= 0 || firstIndex > ThumbData::kMaxEntries - count) return;
    // appendBlock already holds mLock when it calls this, so the lock must admit the thread that
    // owns it a second time.
    LockGuard guard(mLock);
    try {
        for (int c = std::min(channels, int(mChannels.size())) - 1; c >= 0; --c)
            mChannels[size_t(c)]->write(runs + c * count, firstIndex, count);
    } catch (const std::bad_alloc&) {
        Core::logError("Audio thumbnail: no memory for levels from %lld on",
                       static_cast<long long>(firstIndex));
        // Leaving here keeps the finished count as it was, so a run that was not stored for all
        // channels is not counted as done.
        return;
    }
    const int64_t s = samplesPerThumbSample();
    const int64_t start = firstIndex * s;
    const int64_t end = (firstIndex + count) * s;
    const int64_t finished = mFinishedSamples.load();
    // The count moves only when the run starts at or before it and ends past it. With 1024
    // finished and S = 512, entries 2 and 3 raise it to 2048; entries 4 and 5 alone would be
    // stored without moving it.
    if (start <= finished && finished < end) mFinishedSamples = end;
    // Runs end on whole blocks, which may lie past the sound: with 2048 finished, a total of 2000
    // becomes 2048. readFrom refuses a record with more finished than its total.
    mTotalSamples = std::max(mFinishedSamples.load(), mTotalSamples.load());
}

}  // namespace KYVideoEngine::Audio
