/*
 * Wraps the rules common to all readers around the virtual readInto: silence before sample 0,
 * filling of destination channels the material lacks, and conversion of integer slots to float.
 * The int overload of read does the clipping and filling, and the other overloads and
 * readLevelRanges go through it. Samples therefore travel as raw 32-bit slots and are converted,
 * where mFloatSamples is false, only after that call has returned. Nothing is kept between calls.
 */
#include "Render/Audio/AudioReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace KYVideoEngine::Audio {

namespace {

constexpr int kLevelBlock = 4096;
constexpr float kIntegerScale = 1.0f / 2147483648.0f;

void zero(int* const* dest, int destCount, int offset, int count) {
    for (int c = 0; c < destCount; ++c) {
        if (dest[c]) std::memset(dest[c] + offset, 0, static_cast<size_t>(count) * sizeof(int));
    }
}

// Converts in place: each float slot really holds the bits of an int, so memcpy takes them out
// without breaking the aliasing rules. 1073741824 becomes 0.5 and the lowest int exactly -1. A
// second pass over the same slots would garble them.
void convertToFloat(float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        int value = 0;
        std::memcpy(&value, samples + i, sizeof value);
        samples[i] = static_cast<float>(value) * kIntegerScale;
    }
}

}  // namespace

AudioReader::~AudioReader() = default;

bool AudioReader::read(int* const* dest, int destCount, int64_t sourceFirstSample, int numSamples,
                       bool fillLeftoverChannelsWithCopies) {
    if (numSamples <= 0) return true;
    const int requested = numSamples;
    int offset = 0;
    // The part before sample 0 is zeroed here, so readInto gets no negative start. With start -100
    // and 512 samples, 100 are silent and the other 412 are read from sample 0 to offset 100.
    if (sourceFirstSample < 0) {
        const int silence = static_cast<int>(std::min<int64_t>(-sourceFirstSample, numSamples));
        zero(dest, destCount, 0, silence);
        offset = silence;
        numSamples -= silence;
        sourceFirstSample = 0;
    }
    // A request that lies wholly before sample 0 succeeds without touching the reader.
    if (numSamples <= 0) return true;

    const int channels = static_cast<int>(std::min<int64_t>(mNumChannels, destCount));
    if (!readInto(const_cast<int**>(dest), channels, offset, sourceFirstSample, numSamples)) {
        // A failed read leaves the whole request silent.
        for (int c = channels; c < destCount; ++c) {
            if (dest[c]) std::memset(dest[c], 0, static_cast<size_t>(requested) * sizeof(int));
        }
        return false;
    }

    if (destCount > channels) {
        const int* copy = nullptr;
        if (fillLeftoverChannelsWithCopies && channels > 0) {
            // Takes the last delivered channel that has a destination, as callers may pass null
            // entries. If all are null, the leftover channels get silence.
            for (int c = channels - 1; c >= 1 && !copy; --c) copy = dest[c];
            if (!copy) copy = dest[0];
        }
        for (int c = channels; c < destCount; ++c) {
            if (!dest[c]) continue;
            if (copy) {
                // Copies from the start of the request, not from offset, so the silent lead-in
                // comes along.
                std::memcpy(dest[c], copy, static_cast<size_t>(requested) * sizeof(int));
            } else {
                std::memset(dest[c], 0, static_cast<size_t>(requested) * sizeof(int));
            }
        }
    }
    return true;
}

bool AudioReader::read(float* const* dest, int destCount, int64_t sourceFirstSample, int numSamples) {
    const bool ok =
        read(reinterpret_cast<int* const*>(dest), destCount, sourceFirstSample, numSamples, false);
    // Also runs after a failed read; zero slots convert to 0.0.
    if (!mFloatSamples) {
        for (int c = 0; c < destCount; ++c) {
            if (dest[c]) convertToFloat(dest[c], numSamples);
        }
    }
    return ok;
}

void AudioReader::read(AudioBuffer<float>* buffer, int destStart, int numSamples, int64_t readerStartSample,
                       bool useLeftChannel, bool useRightChannel) {
    if (!buffer || numSamples <= 0) return;
    const int bufferChannels = buffer->numChannels();
    if (bufferChannels <= 0) return;
    if (bufferChannels <= 2) {
        int* dest0 = reinterpret_cast<int*>(buffer->writePointer(0, destStart));
        int* dest1 =
            bufferChannels > 1 ? reinterpret_cast<int*>(buffer->writePointer(1, destStart)) : nullptr;
        int* table[3] = {nullptr, nullptr, nullptr};
        // Equal flags, both on or both off, mean a plain read. Otherwise the one wanted channel
        // goes to dest0 through its own table slot, and the null slot makes the reader skip the
        // other. A mono reader has only slot 0 to offer, whichever flag is set.
        if (useLeftChannel == useRightChannel) {
            table[0] = dest0;
            if (mNumChannels > 1) table[1] = dest1;
        } else if (useLeftChannel || mNumChannels == 1) {
            table[0] = dest0;
        } else {
            table[1] = dest0;
        }
        read(table, 2, readerStartSample, numSamples, true);
        // An empty slot means that only dest0 was filled, so the second side gets the same
        // samples. This must come before the conversion below, which treats both sides as still
        // raw.
        if (dest1 && (!table[0] || !table[1]))
            std::memcpy(dest1, dest0, static_cast<size_t>(numSamples) * sizeof(int));
        if (!mFloatSamples) {
            convertToFloat(reinterpret_cast<float*>(dest0), numSamples);
            if (dest1) convertToFloat(reinterpret_cast<float*>(dest1), numSamples);
        }
        return;
    }
    // More channels: a table as long as the buffer's, and a null end.
    std::vector<int*> table(static_cast<size_t>(bufferChannels) + 1, nullptr);
    for (int c = 0; c < bufferChannels; ++c)
        table[c] = reinterpret_cast<int*>(buffer->writePointer(c, destStart));
    read(table.data(), bufferChannels, readerStartSample, numSamples, true);
    if (!mFloatSamples) {
        for (int c = 0; c < bufferChannels; ++c)
            convertToFloat(reinterpret_cast<float*>(table[c]), numSamples);
    }
}

void AudioReader::readLevelRanges(int64_t startSample, int64_t numSamples, Range<float>* results,
                                  int channelsToRead) {
    if (!results || channelsToRead <= 0) return;
    for (int c = 0; c < channelsToRead; ++c) results[c] = Range<float>();
    if (numSamples <= 0) return;
    const int block = static_cast<int>(std::min<int64_t>(numSamples, kLevelBlock));
    AudioBuffer<float> scratch(channelsToRead, block);
    std::vector<int*> table(static_cast<size_t>(channelsToRead));
    for (int c = 0; c < channelsToRead; ++c) table[c] = reinterpret_cast<int*>(scratch.writePointer(c));
    bool first = true;
    // Works through the range in blocks to bound the scratch memory: 10000 samples go as 4096,
    // 4096 and 1808. A failed read ends the scan and keeps the ranges found so far, or the default
    // ones if the first block fails.
    while (numSamples > 0) {
        const int count = static_cast<int>(std::min<int64_t>(numSamples, block));
        if (!read(table.data(), channelsToRead, startSample, count, false)) break;
        for (int c = 0; c < channelsToRead; ++c) {
            float low = 0.0f;
            float high = 0.0f;
            for (int i = 0; i < count; ++i) {
                float value = 0.0f;
                if (mFloatSamples) {
                    value = scratch.channelPointer(c)[i];
                } else {
                    value = static_cast<float>(table[c][i]) / 2147483647.0f;
                }
                // The first sample seeds both ends, so a signal that stays above zero does not
                // report 0 as its low.
                if (i == 0 || value < low) low = value;
                if (i == 0 || value > high) high = value;
            }
            const Range<float> range(low, high);
            // The first block replaces the default range instead of joining it, which would
            // otherwise count as a level.
            results[c] = first ? range : results[c].unionWith(range);
        }
        first = false;
        startSample += count;
        numSamples -= count;
    }
}

}  // namespace KYVideoEngine::Audio
