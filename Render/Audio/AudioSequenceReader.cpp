/*
 * Lays the items end to end on one sample axis and serves each read from the file that covers the
 * position. The constructor builds the map from first sample to path; readInto cuts a request at
 * the map's keys, segmentAt picks the file for each piece and readSegment opens it when it is not
 * the current one. The open reader is kept from call to call, so successive reads of one file do
 * not open it again.
 */
#include "Render/Audio/AudioSequenceReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Render/Audio/AudioFFmpegReader.h"

namespace KYVideoEngine::Audio {

AudioSequenceReader::AudioSequenceReader(const AudioSequenceData& data) {
    AudioSequenceData resolved = data;
    // A format that does not resolve leaves the total at 0 s and the map empty: the reader is then
    // invalid and its reads give silence.
    if (!resolved.resolveFormat()) return;
    const double rate = static_cast<double>(resolved.mSampleRate);
    double total = 0.0;
    for (const AudioSequenceData::AudioData& item : resolved.mItems) {
        if (item.mDuration <= 0.0) continue;
        // The key comes from the running total in seconds, so truncation does not add up from item
        // to item. Items of 2 s and 3 s at 48000 get the keys 0 and 96000.
        mSegments.emplace(static_cast<int64_t>(total * rate), item.mPath);
        total += item.mDuration;
    }
    mTotalSeconds = total;
    mSampleRate = rate;
    mSampleCount = static_cast<int64_t>(rate * total);
    mNumChannels = static_cast<uint32_t>(std::max(0, resolved.mNumChannels));
    mFloatSamples = true;
}

AudioSequenceReader::~AudioSequenceReader() = default;

std::map<int64_t, std::string>::const_iterator AudioSequenceReader::segmentAt(int64_t sample) const {
    auto next = mSegments.upper_bound(sample);
    if (next == mSegments.begin()) return next;
    return std::prev(next);
}

bool AudioSequenceReader::readSegment(const std::string& path, int** destChannels, int destCount,
                                      int destOffset, int64_t localStart, int numSamples) {
    // A file that failed to open leaves no reader behind, so the next read of it tries again.
    if (!mCurrentReader || path != mCurrentPath) {
        mCurrentReader.reset();
        mCurrentPath = path;
        if (std::ifstream(path, std::ios::binary).good()) {
            auto reader = std::make_unique<AudioFFmpegReader>(path.c_str());
            if (reader->isValid()) mCurrentReader = std::move(reader);
        }
    }
    if (mCurrentReader)
        return mCurrentReader->readInto(destChannels, destCount, destOffset, localStart, numSamples);
    for (int c = 0; c < destCount; ++c) {
        if (destChannels[c])
            std::memset(destChannels[c] + destOffset, 0, sizeof(int) * static_cast<size_t>(numSamples));
    }
    return false;
}

bool AudioSequenceReader::readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                                   int numSamples) {
    // An empty map has to be caught here, since the loop below dereferences what segmentAt
    // returns.
    if (mSegments.empty()) {
        for (int c = 0; c < destCount; ++c) {
            if (destChannels[c])
                std::memset(destChannels[c] + destOffset, 0,
                            sizeof(int) * static_cast<size_t>(std::max(0, numSamples)));
        }
        return false;
    }
    bool ok = true;
    while (numSamples > 0) {
        const auto segment = segmentAt(fileStart);
        const auto next = std::next(segment);
        // A read stops at the next file's first sample; the rest comes from it.
        int count = numSamples;
        if (next != mSegments.end() && fileStart < next->first)
            count = static_cast<int>(std::min<int64_t>(numSamples, next->first - fileStart));
        const int64_t localStart = segment == mSegments.begin() && fileStart < segment->first
                                       ? fileStart
                                       : fileStart - segment->first;
        // The call stands to the left of && so that later pieces are still filled after one has
        // failed.
        ok = readSegment(segment->second, destChannels, destCount, destOffset, localStart, count) && ok;
        destOffset += count;
        fileStart += count;
        numSamples -= count;
    }
    return ok;
}

}  // namespace KYVideoEngine::Audio
