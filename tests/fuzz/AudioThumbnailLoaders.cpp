// Stored audio thumbnails ("jatm" records) as a cache or a file hands them
// to AudioThumbnail::readFrom: from memory, whose length is known, and from
// a stream that cannot tell its length. An accepted record is queried and
// written back, and what it writes reads back to the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/MemoryInputStream.h"
#include "Render/Audio/MemoryOutputStream.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/TestInputStream.h"

using namespace KYVideoEngine::Audio;

namespace {

std::string storedForm(AudioThumbnail& thumbnail) {
    MemoryOutputStream out;
    thumbnail.writeTo(out);
    return std::string(static_cast<const char*>(out.data()), out.size());
}

std::vector<std::string> thumbnailSeeds() {
    AudioThumbnail empty(512, nullptr);
    AudioThumbnail stereo(64, nullptr);
    AudioBuffer<float> buffer(2, 700);
    for (int i = 0; i < 700; ++i) {
        buffer.writePointer(0)[i] = float(i % 50) / 50.0f - 0.5f;
        buffer.writePointer(1)[i] = i % 2 ? 0.9f : -0.3f;
    }
    stereo.setFormat(2, 44100.0, 700);
    stereo.appendBlock(0, buffer, 0, 700);
    return {storedForm(empty), storedForm(stereo)};
}

void exercise(AudioThumbnail& thumbnail) {
    float low = 0.0f;
    float high = 0.0f;
    for (int channel = -1; channel <= thumbnail.channelCount(); ++channel) {
        thumbnail.levelRange(0.0, 1e9, channel, low, high);
        thumbnail.levelRange(-1e300, 0.001, channel, low, high);
    }
    thumbnail.peakLevel();
    thumbnail.lengthSeconds();
    thumbnail.progress();
    AudioBuffer<float> block(2, 64);
    block.clear();
    thumbnail.appendBlock(0, block, 0, 64);
}

}  // namespace

KY_FUZZ_LOADER(audio_thumbnail, kytest::FuzzFormat::kBinary, 1500, thumbnailSeeds)
(const std::string& input, kytest::FuzzScratch&) {
    AudioThumbnail sized(512, nullptr);
    MemoryInputStream memory(input.data(), input.size(), false);
    const bool accepted = sized.readFrom(memory);

    AudioThumbnail unsized(512, nullptr);
    kytest::TestInputStream stream(input);
    EXPECT_EQ(unsized.readFrom(stream), accepted);
    if (!accepted) return;

    const std::string written = storedForm(sized);
    EXPECT_EQ(storedForm(unsized), written);
    AudioThumbnail back(512, nullptr);
    MemoryInputStream again(written.data(), written.size(), false);
    ASSERT_TRUE(back.readFrom(again));
    EXPECT_EQ(storedForm(back), written);
    exercise(sized);
}
