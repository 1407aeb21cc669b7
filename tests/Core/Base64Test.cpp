/*
 * Checks base64Decode against known texts and malformed input. The function returns the number of
 * decoded bytes and puts a zero after them that is not counted, so the output needs one byte more
 * than the data. A result of 0 means either failure or empty input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Render/Core/Base64.h"

using namespace KYVideoEngine::Core;

TEST(Base64, DecodesRfc4648Vectors) {
    const struct {
        const char* text;
        const char* bytes;
    } vectors[] = {{"", ""},
                   {"Zg==", "f"},
                   {"Zm8=", "fo"},
                   {"Zm9v", "foo"},
                   {"Zm9vYg==", "foob"},
                   {"Zm9vYmE=", "fooba"},
                   {"Zm9vYmFy", "foobar"}};
    for (const auto& v : vectors) {
        // The 0xEE filling makes each byte the decoder writes stand out from those it leaves
        // alone.
        std::vector<uint8_t> out(16, 0xEE);
        const size_t expected = std::strlen(v.bytes);
        ASSERT_EQ(base64Decode(v.text, std::strlen(v.text), out.data(), out.size()), expected) << v.text;
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(expected)), v.bytes);
        EXPECT_EQ(out[expected], 0) << "terminating zero after " << v.text;
        EXPECT_EQ(out[expected + 1], 0xEE) << "nothing written past the zero";
    }
    // Every byte value, through the whole alphabet, "+" and "/" included.
    const char* all =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZH"
        "SElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6P"
        "kJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX"
        "2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
    // 256 values and the terminating zero.
    std::vector<uint8_t> out(257);
    ASSERT_EQ(base64Decode(all, std::strlen(all), out.data(), out.size()), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(out[i], i);
}

TEST(Base64, RejectsMalformedTextAndSmallOutput) {
    std::vector<uint8_t> out(16, 0xEE);
    EXPECT_EQ(base64Decode("Zm9vY", 5, out.data(), out.size()), 0u);
    EXPECT_EQ(out[0], 0xEE) << "a length not a multiple of 4 writes nothing";
    // Eight characters pass the length check, so the space itself has to be refused, after the
    // first group of four was already decoded.
    EXPECT_EQ(base64Decode("Zm9v YmE", 8, out.data(), out.size()), 0u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 3), "foo") << "bytes before the bad character stay";
    // Bytes from 0x80 up are negative where char is signed, so they must not be used directly as a
    // table index.
    EXPECT_EQ(base64Decode("Zm9v\xC3\xA9mE", 8, out.data(), out.size()), 0u);
    EXPECT_EQ(base64Decode("Zm9v-_==", 8, out.data(), out.size()), 0u) << "the URL alphabet is not accepted";
    // The first "=" ends the input, whatever follows it.
    EXPECT_EQ(base64Decode("Zg==Zm9v", 8, out.data(), out.size()), 1u);
    EXPECT_EQ(out[0], 'f');
    // Six bytes and their zero need seven.
    EXPECT_EQ(base64Decode("Zm9vYmFy", 8, out.data(), 6), 0u);
    EXPECT_EQ(base64Decode("Zm9vYmFy", 8, out.data(), 7), 6u);
    // With no room even for the zero, the result is 0 as well.
    EXPECT_EQ(base64Decode("", 0, out.data(), 0), 0u);
}
