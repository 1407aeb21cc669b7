// Planar sample buffers: their one-block layout, resizing, and the clearing,
// gain, ramp, copy and mix operations with the silent-buffer shortcut; the
// settings record and the string hash.
#include <gtest/gtest.h>

#include <climits>
#include <new>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioTrackSettings.h"
#include "Render/Audio/HashString.h"

using namespace KYVideoEngine::Audio;

namespace {

// Writes go through writePointer, which also ends a buffer's silent state, so a filled buffer
// takes part in gain and mix operations again.
void fill(AudioBuffer<float>& buffer, float value) {
    for (int c = 0; c < buffer.numChannels(); ++c) {
        float* samples = buffer.writePointer(c);
        for (int i = 0; i < buffer.numSamples(); ++i) samples[i] = value;
    }
}

TEST(AudioBuffer, ChannelsFollowTheirPointerTableInOneBlock) {
    // With no samples the block still holds the table: two channel entries and the closing null,
    // so both channels start right behind it at entry 3.
    AudioBuffer<float> empty(2, 0);
    float** table = empty.writePointers();
    // Both channels point at the table's end: three entries, the last null.
    EXPECT_EQ(reinterpret_cast<char*>(empty.channelPointer(0)), reinterpret_cast<char*>(table + 3));
    EXPECT_EQ(empty.channelPointer(1), empty.channelPointer(0));
    EXPECT_EQ(table[2], nullptr);
    EXPECT_EQ(empty.allocatedBytes(), 3 * sizeof(float*) + 32);

    AudioBuffer<float> stereo(2, 100);
    EXPECT_EQ(stereo.channelPointer(1) - stereo.channelPointer(0), 100);
    // With 8-byte pointers that is 24 + 800 + 32 = 856 bytes.
    EXPECT_EQ(stereo.allocatedBytes(), 3 * sizeof(float*) + 2 * 100 * sizeof(float) + 32);
    EXPECT_FALSE(stereo.isSilent());
}

TEST(AudioBuffer, ResizingRoundsChannelsUpToFourSamplesAndKeepsAMatchingBlock) {
    AudioBuffer<float> buffer;
    EXPECT_EQ(buffer.numChannels(), 0);
    buffer.setSize(2, 1001);
    EXPECT_EQ(buffer.numSamples(), 1001);
    // 1001 rounds up to the next multiple of four, 1004, but only as the distance between
    // channels: numSamples stays 1001.
    EXPECT_EQ(buffer.channelPointer(1) - buffer.channelPointer(0), 1004);
    const float* before = buffer.channelPointer(0);
    buffer.setSize(2, 1001);
    EXPECT_EQ(buffer.channelPointer(0), before);

    // Growing with the content kept keeps the old samples and, asked to,
    // zeroes the new ones.
    fill(buffer, 0.5f);
    // Index 1000 is the last old sample. Index 1001 was padding in the old layout, so it has to be
    // zeroed as well as the space beyond it.
    buffer.setSize(2, 2000, true, true);
    EXPECT_EQ(buffer.channelPointer(1)[1000], 0.5f);
    EXPECT_EQ(buffer.channelPointer(1)[1001], 0.0f);
    EXPECT_EQ(buffer.channelPointer(0)[1999], 0.0f);
    // Shrinking in place keeps the samples where they are.
    const float* kept = buffer.channelPointer(1);
    // Channel 1 keeps its old distance from channel 0. Packing the channels for 500 samples would
    // move its start and make the pointer taken above stale.
    buffer.setSize(2, 500, true, false, true);
    EXPECT_EQ(buffer.channelPointer(1), kept);
    EXPECT_EQ(buffer.channelPointer(1)[499], 0.5f);
}

TEST(AudioBuffer, SizesBeyondMemoryAreRefusedNotWrapped) {
    AudioBuffer<float> buffer;
    // With 64-bit sizes the samples alone take 2^64 - 2^34 + 4 bytes, and the table's 2^31
    // pointers add 2^34: an unchecked sum wraps to a tiny block that would allocate without
    // complaint.
    EXPECT_THROW(buffer.setSize(INT_MAX, INT_MAX), std::bad_alloc);
    EXPECT_THROW(AudioBuffer<float>(INT_MAX, INT_MAX), std::bad_alloc);
}

TEST(AudioBuffer, ARampMultipliesSampleIByItsStepAndEqualGainsAreAPlainGain) {
    AudioBuffer<float> buffer(1, 256);
    fill(buffer, 1.0f);
    // Sample i gets start + i * (end - start) / count, so the last one is scaled by 1/256, not 0.
    // The end gain belongs to the sample after the ramp, where a following block can begin with
    // it.
    buffer.applyGainRamp(0, 0, 256, 1.0f, 0.0f);
    for (int i = 0; i < 256; ++i) EXPECT_NEAR(buffer.channelPointer(0)[i], 1.0f - i / 256.0f, 1e-6f) << i;

    fill(buffer, 2.0f);
    // Start 10 and count 20 cover samples 10 to 29, hence 2.0 * 0.5 there and untouched neighbours
    // at 9 and 30.
    buffer.applyGainRamp(0, 10, 20, 0.5f, 0.5f);
    EXPECT_EQ(buffer.channelPointer(0)[9], 2.0f);
    EXPECT_EQ(buffer.channelPointer(0)[10], 1.0f);
    EXPECT_EQ(buffer.channelPointer(0)[29], 1.0f);
    EXPECT_EQ(buffer.channelPointer(0)[30], 2.0f);
    buffer.applyGain(0, 0, 5, 0.0f);
    EXPECT_EQ(buffer.channelPointer(0)[4], 0.0f);
}

TEST(AudioBuffer, ASilentBufferSkipsGainAndOnlyAWholeClearMakesItSilent) {
    AudioBuffer<float> buffer(2, 64);
    fill(buffer, 1.0f);
    buffer.clear(0, 32);
    // The flag speaks for the whole buffer, so it must stay off while samples 32 to 63 still
    // sound.
    EXPECT_FALSE(buffer.isSilent());
    EXPECT_EQ(buffer.channelPointer(1)[31], 0.0f);
    EXPECT_EQ(buffer.channelPointer(1)[32], 1.0f);

    buffer.clear();
    EXPECT_TRUE(buffer.isSilent());
    // Stale data written behind the buffer's back stays: a silent buffer is
    // not worked on.
    buffer.channelPointer(0)[0] = 3.0f;
    buffer.applyGain(0, 0, 64, 0.5f);
    buffer.applyGainRamp(0, 0, 64, 0.0f, 1.0f);
    EXPECT_EQ(buffer.channelPointer(0)[0], 3.0f);
    EXPECT_TRUE(buffer.isSilent());
    // Asking for the pointer is enough to end the silence, even if nothing is written;
    // channelPointer above left the flag alone.
    buffer.writePointer(0);
    EXPECT_FALSE(buffer.isSilent());

    // Start 8 and length 8 limit the clear to samples 8 to 15, in both channels.
    AudioBlockRequest request(&buffer, 8, 8);
    fill(buffer, 1.0f);
    request.clearActiveBufferRegion();
    EXPECT_EQ(buffer.channelPointer(1)[7], 1.0f);
    EXPECT_EQ(buffer.channelPointer(1)[8], 0.0f);
    EXPECT_EQ(buffer.channelPointer(1)[15], 0.0f);
    EXPECT_EQ(buffer.channelPointer(1)[16], 1.0f);
}

TEST(AudioBuffer, CopiesAndMixesKnowSilence) {
    AudioBuffer<float> source(2, 16);
    fill(source, 0.25f);
    AudioBuffer<float> dest(2, 16);
    fill(dest, 9.0f);
    dest.clear();
    // Into a silent buffer adding copies (nothing stale is summed).
    dest.addFrom(0, 0, source, 0, 0, 16, 2.0f);
    EXPECT_FALSE(dest.isSilent());
    EXPECT_EQ(dest.channelPointer(0)[15], 0.5f);
    // No gain given means 1: 0.5 + 0.25 = 0.75.
    dest.addFrom(0, 0, source, 0, 0, 16);
    EXPECT_EQ(dest.channelPointer(0)[0], 0.75f);
    // A silent source adds nothing and copies zeros.
    source.clear();
    dest.addFrom(0, 0, source, 0, 0, 16);
    EXPECT_EQ(dest.channelPointer(0)[0], 0.75f);
    // Only samples 4 to 7 are overwritten; 3 and 8 guard the edges.
    dest.copyFrom(0, 4, source, 0, 0, 4);
    EXPECT_EQ(dest.channelPointer(0)[3], 0.75f);
    EXPECT_EQ(dest.channelPointer(0)[4], 0.0f);
    EXPECT_EQ(dest.channelPointer(0)[8], 0.75f);
}

TEST(AudioBuffer, ARequestOfABufferCoversItWhole) {
    AudioBuffer<float> buffer(2, 300);
    const AudioBlockRequest request(buffer);
    EXPECT_EQ(request.buffer, &buffer);
    EXPECT_EQ(request.startSample, 0);
    EXPECT_EQ(request.numSamples, 300);
}

TEST(AudioTrackSettings, DefaultsPlayTheWholeFileAtFullVolume) {
    const AudioTrackSettings settings;
    EXPECT_EQ(settings.mClipStart, -1.0f);
    EXPECT_EQ(settings.mClipEnd, -1.0f);
    EXPECT_EQ(settings.mVolume, 1.0f);
    EXPECT_EQ(settings.mSpeed, 1.0f);
    EXPECT_EQ(settings.mPitch, 1.0f);
    EXPECT_TRUE(settings.mEnabled);
    EXPECT_TRUE(settings.mSequence.mItems.empty());
}

TEST(AudioSequenceData, ASequenceOfNoLengthHasNoFormat) {
    AudioSequenceData known;
    known.mSampleRate = 44100;
    known.mNumChannels = 2;
    known.mItems = {{0.0, "a.wav"}, {0.0, "b.wav"}};
    // Rate and channel count are already set, yet the zero total length decides.
    EXPECT_FALSE(known.resolveFormat());

    AudioSequenceData unreadable;
    unreadable.mItems = {{1.5, "/no/such/audio.wav"}, {1.0, "/no/such/other.wav"}};
    // The length is the sum of the items' stated durations, so it needs no readable file.
    EXPECT_DOUBLE_EQ(unreadable.totalDuration(), 2.5);
    EXPECT_FALSE(unreadable.resolveFormat());
    EXPECT_EQ(unreadable.mSampleRate, 0);
    EXPECT_EQ(unreadable.mNumChannels, 0);
}

TEST(HashString, SumsSignedBytesTimes101) {
    EXPECT_EQ(hashString(""), 0);
    EXPECT_EQ(hashString("a"), 97);
    // The running sum is multiplied by 101 before each byte is added: 97 * 101 + 98 = 9895, so
    // order matters.
    EXPECT_EQ(hashString("ab"), 9895);
    // A byte above 127 counts as negative.
    EXPECT_EQ(hashString("\xE9"), -23);
    // 0xE9 is 233 - 256 = -23 as a signed byte, also where plain char is unsigned.
    EXPECT_EQ(hashString("a\xE9"), 97 * 101 - 23);
}

}  // namespace
