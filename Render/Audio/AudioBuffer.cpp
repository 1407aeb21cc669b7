/*
 * Manages planar sample storage in which one heap block holds both the channel pointer table and
 * the samples. The constructor and setSize compute the block's size with overflow checks, allocate
 * it and point the table into it. The sample operations share the mark mIsSilent: while it is set
 * the samples really are zero, which lets them skip work, so whatever writes sound must clear it.
 * Channel numbers and sample ranges are not checked; the caller keeps them inside the buffer.
 */
#include "Render/Audio/AudioBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace KYVideoEngine::Audio {

namespace {

// a * b + c in size_t, or an allocation failure when it does not fit.
size_t checkedMultiplyAdd(size_t a, size_t b, size_t c) {
    size_t product = 0;
    size_t sum = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum))
        throw std::bad_alloc();
    return sum;
}

// 5 rounded to a multiple of 4 gives (5 + 3) / 4 = 2, times 4 = 8; 0 stays 0.
size_t roundUp(size_t value, size_t multiple) {
    return checkedMultiplyAdd((value + multiple - 1) / multiple, multiple, 0);
}

char* allocateBlock(size_t bytes, bool zeroed) {
    // The size is never 0, since both callers add kSpareBytes; a null result therefore means that
    // memory ran out.
    void* block = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<char*>(block);
}

}  // namespace

template <typename T>
AudioBuffer<T>::AudioBuffer() : mChannels(mPreallocatedChannelSpace) {}

template <typename T>
AudioBuffer<T>::AudioBuffer(int numChannels, int numSamples)
    : mNumChannels(std::max(0, numChannels)),
      mNumSamples(std::max(0, numSamples)),
      mChannels(mPreallocatedChannelSpace) {
    allocateData();
}

template <typename T>
AudioBuffer<T>::~AudioBuffer() {
    std::free(mData);
}

template <typename T>
void AudioBuffer<T>::allocateData() {
    const size_t channels = static_cast<size_t>(mNumChannels);
    const size_t tableBytes = checkedMultiplyAdd(channels + 1, sizeof(T*), 0);
    const size_t sampleBytes = checkedMultiplyAdd(channels, static_cast<size_t>(mNumSamples), 0);
    // Samples are packed here without the rounding of setSize. With 8-byte pointers, 2 channels of
    // 100 floats take 24 + 800 + 32 = 856 bytes.
    const size_t total = checkedMultiplyAdd(sampleBytes, sizeof(T), tableBytes + kSpareBytes);
    replaceBlock(allocateBlock(total, false), total);
    layOutChannels(mData, tableBytes, static_cast<size_t>(mNumSamples), mNumChannels);
    mIsSilent = false;
}

template <typename T>
void AudioBuffer<T>::replaceBlock(char* block, size_t bytes) {
    // The new block is allocated before this call, so a failed allocation throws while the old one
    // is still intact.
    std::free(mData);
    mData = block;
    mAllocatedBytes = bytes;
}

template <typename T>
void AudioBuffer<T>::layOutChannels(char* block, size_t tableBytes, size_t samplesPerChannel, int channels) {
    mChannels = reinterpret_cast<T**>(block);
    T* samples = reinterpret_cast<T*>(block + tableBytes);
    for (int i = 0; i < channels; ++i) mChannels[i] = samples + static_cast<size_t>(i) * samplesPerChannel;
    mChannels[channels] = nullptr;
}

template <typename T>
T* AudioBuffer<T>::writePointer(int channel, int sampleIndex) {
    // The mark goes when the pointer is handed out, not when it is used. After a later clear() the
    // caller must fetch a new pointer before writing.
    mIsSilent = false;
    return mChannels[channel] + sampleIndex;
}

template <typename T>
T** AudioBuffer<T>::writePointers() {
    mIsSilent = false;
    return mChannels;
}

template <typename T>
void AudioBuffer<T>::setSize(int newNumChannels, int newNumSamples, bool keepExistingContent,
                             bool clearExtraSpace, bool avoidReallocating) {
    newNumChannels = std::max(0, newNumChannels);
    newNumSamples = std::max(0, newNumSamples);
    if (newNumChannels == mNumChannels && newNumSamples == mNumSamples) return;

    const size_t samplesPerChannel = roundUp(static_cast<size_t>(newNumSamples), 4);
    // With 8-byte pointers, 2 channels of 1001 floats get 1004 samples each and a table of 24
    // bytes rounded to 32: 32 + 8032 + 32 = 8096 bytes in all.
    const size_t tableBytes =
        roundUp(checkedMultiplyAdd(static_cast<size_t>(newNumChannels) + 1, sizeof(T*), 0), 16);
    const size_t sampleBytes = checkedMultiplyAdd(static_cast<size_t>(newNumChannels), samplesPerChannel, 0);
    const size_t total = checkedMultiplyAdd(sampleBytes, sizeof(T), tableBytes + kSpareBytes);
    // A silent buffer keeps its mark through the resize, so its new memory must really be zero.
    const bool zeroed = clearExtraSpace || mIsSilent;

    if (keepExistingContent) {
        if (avoidReallocating && newNumChannels <= mNumChannels && newNumSamples <= mNumSamples) {
            // The block and the channel pointers stay as they are.
        } else {
            char* block = allocateBlock(total, zeroed);
            // The old pointer table lies inside the old block, so that block must outlive the copy
            // below.
            T** oldChannels = mChannels;
            const int oldChannelCount = mNumChannels;
            const int oldSamples = mNumSamples;
            char* oldData = mData;
            mData = nullptr;
            layOutChannels(block, tableBytes, samplesPerChannel, newNumChannels);
            if (!mIsSilent) {
                const int channels = std::min(oldChannelCount, newNumChannels);
                const size_t count = static_cast<size_t>(std::min(newNumSamples, oldSamples));
                for (int c = 0; c < channels; ++c)
                    std::memcpy(mChannels[c], oldChannels[c], count * sizeof(T));
            }
            std::free(oldData);
            mData = block;
            mAllocatedBytes = total;
        }
    } else {
        if (avoidReallocating && mAllocatedBytes >= total) {
            // Clearing the whole region also wipes the table, which is why the channels are laid
            // out afterwards.
            if (zeroed) std::memset(mData, 0, total);
        } else {
            replaceBlock(allocateBlock(total, zeroed), total);
        }
        layOutChannels(mData, tableBytes, samplesPerChannel, newNumChannels);
    }
    // When the block was kept with fewer channels, this moves the table's end forward over the
    // first dropped channel.
    if (mData) mChannels[newNumChannels] = nullptr;
    mNumSamples = newNumSamples;
    mNumChannels = newNumChannels;
}

template <typename T>
void AudioBuffer<T>::clear() {
    if (mIsSilent) return;
    for (int c = 0; c < mNumChannels; ++c) std::fill_n(mChannels[c], mNumSamples, T(0));
    mIsSilent = true;
}

template <typename T>
void AudioBuffer<T>::clear(int startSample, int count) {
    if (mIsSilent || count <= 0) return;
    // The range covers every channel, so a full-length clear leaves nothing but zeros and may set
    // the mark.
    if (startSample == 0 && count == mNumSamples) mIsSilent = true;
    for (int c = 0; c < mNumChannels; ++c) std::fill_n(mChannels[c] + startSample, count, T(0));
}

template <typename T>
void AudioBuffer<T>::applyGain(int channel, int startSample, int count, T gain) {
    if (gain == T(1) || mIsSilent || count <= 0) return;
    T* samples = mChannels[channel] + startSample;
    if (gain == T(0)) {
        // Only one channel is zeroed, so the buffer is not marked silent. Filling also removes
        // infinities and not-a-number, which multiplying by 0 would keep.
        std::fill_n(samples, count, T(0));
        return;
    }
    for (int i = 0; i < count; ++i) samples[i] *= gain;
}

template <typename T>
void AudioBuffer<T>::applyGainRamp(int channel, int startSample, int count, T startGain, T endGain) {
    if (mIsSilent || count <= 0) return;
    if (startGain == endGain) {
        applyGain(channel, startSample, count, startGain);
        return;
    }
    T* samples = mChannels[channel] + startSample;
    const T step = (endGain - startGain) / static_cast<T>(count);
    // The end gain itself is not reached: 4 samples from 1 to 0 get 1, 0.75, 0.5 and 0.25, and the
    // next block can start at 0.
    for (int i = 0; i < count; ++i) samples[i] *= startGain + static_cast<T>(i) * step;
}

template <typename T>
void AudioBuffer<T>::copyFrom(int destChannel, int destStartSample, const AudioBuffer& source,
                              int sourceChannel, int sourceStartSample, int count) {
    if (count <= 0) return;
    T* dest = mChannels[destChannel] + destStartSample;
    if (source.mIsSilent) {
        // A silent source still has to overwrite old sound here; if both are silent, the zeros are
        // already in place.
        if (!mIsSilent) std::fill_n(dest, count, T(0));
        return;
    }
    mIsSilent = false;
    // memmove, since source and destination may be overlapping ranges of the same buffer.
    std::memmove(dest, source.mChannels[sourceChannel] + sourceStartSample,
                 static_cast<size_t>(count) * sizeof(T));
}

template <typename T>
void AudioBuffer<T>::addFrom(int destChannel, int destStartSample, const AudioBuffer& source,
                             int sourceChannel, int sourceStartSample, int count, T gain) {
    if (gain == T(0) || count <= 0 || source.mIsSilent) return;
    T* dest = mChannels[destChannel] + destStartSample;
    const T* from = source.mChannels[sourceChannel] + sourceStartSample;
    // The destination holds zeros, so the sum is just the scaled source. Samples outside the range
    // stay zero and remain valid once the mark is gone.
    if (mIsSilent) {
        mIsSilent = false;
        if (gain == T(1)) {
            std::memmove(dest, from, static_cast<size_t>(count) * sizeof(T));
        } else {
            for (int i = 0; i < count; ++i) dest[i] = from[i] * gain;
        }
        return;
    }
    if (gain == T(1)) {
        for (int i = 0; i < count; ++i) dest[i] += from[i];
    } else {
        for (int i = 0; i < count; ++i) dest[i] += from[i] * gain;
    }
}

template class AudioBuffer<float>;

}  // namespace KYVideoEngine::Audio
