/*
 * Checks a raw AES-128 block cipher against published vectors, and the padded encryption built on
 * top of it. The raw cipher also serves as a tool for the padding tests: it decrypts without
 * stripping, to show the padding bytes as written, and it encrypts plaintexts with deliberately
 * bad endings. Lengths around the 16-byte block boundary and the reported plaintext length on
 * failure get the most attention.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Core/Aes128Ecb.h"
#include "Render/Core/AesPadded.h"

using namespace KYVideoEngine::Core;

namespace {

// Reads two digits per byte. An odd last digit is ignored, an empty string gives no bytes, and
// std::stoi throws if a pair does not start with a hex digit.
std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The key starts zeroed, so shorter input leaves zeros at its end. The copy has no bound of its
// own: the text must not hold more bytes than the key.
AesKey keyFromHex(const std::string& hex) {
    AesKey key{};
    const auto bytes = fromHex(hex);
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

// Takes the data by value and works in place on that copy, so the caller's vector stays unchanged.
// No padding is added or removed, hence the size must be a multiple of 16.
std::vector<uint8_t> rawBlocks(const AesKey& key, Aes128Ecb::Direction direction, std::vector<uint8_t> data) {
    Aes128Ecb cipher(key, direction);
    EXPECT_TRUE(cipher.process(data.data(), data.size(), data.data()));
    return data;
}

const AesKey kKey = keyFromHex("009e604a6e419cd6a010ed980eea3d8a");

}  // namespace

TEST(Aes128Ecb, Fips197KnownAnswers) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32"},
        {"009e604a6e419cd6a010ed980eea3d8a", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
    };
    for (const auto& v : vectors) {
        const AesKey key = keyFromHex(v.key);
        // Two copies of the block: ECB encrypts each block by itself.
        auto plain = fromHex(v.plain);
        auto cipher = fromHex(v.cipher);
        plain.insert(plain.end(), plain.begin(), plain.end());
        cipher.insert(cipher.end(), cipher.begin(), cipher.end());
        EXPECT_EQ(rawBlocks(key, Aes128Ecb::Direction::Encrypt, plain), cipher) << v.key;
        EXPECT_EQ(rawBlocks(key, Aes128Ecb::Direction::Decrypt, cipher), plain) << v.key;
    }
    Aes128Ecb cipher(kKey, Aes128Ecb::Direction::Encrypt);
    uint8_t partial[17] = {};
    // 17 bytes are one block and a remainder. The call is refused as a whole, not carried out for
    // the first block.
    EXPECT_FALSE(cipher.process(partial, sizeof partial, partial));
}

TEST(AesPadded, AddsOneToSixteenPaddingBytesAndRoundTrips) {
    for (size_t length : {0, 1, 15, 16, 17, 31, 32, 100}) {
        std::vector<uint8_t> data(length);
        for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
        size_t cipherLength = 0;
        auto cipher = aesEncryptPadded(data.data(), length, kKey, cipherLength);
        ASSERT_TRUE(cipher);
        // There is always padding, even after a full block: 15 bytes become 16, 16 become 32, and
        // 100 become 112.
        ASSERT_EQ(cipherLength, length / 16 * 16 + 16) << length;

        const auto padded = rawBlocks(kKey, Aes128Ecb::Direction::Decrypt,
                                      std::vector<uint8_t>(cipher.get(), cipher.get() + cipherLength));
        // Each padding byte holds the number of padding bytes, from 1 to 16. For 100 bytes of data
        // that is twelve bytes of value 12.
        const size_t count = cipherLength - length;
        EXPECT_EQ(std::vector<uint8_t>(padded.begin(), padded.begin() + length), data);
        EXPECT_EQ(std::vector<uint8_t>(padded.begin() + length, padded.end()),
                  std::vector<uint8_t>(count, static_cast<uint8_t>(count)));

        // 99 is none of the lengths tested, so a length that is never written would be noticed.
        size_t plainLength = 99;
        auto plain = aesDecryptPadded(cipher.get(), cipherLength, kKey, &plainLength);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plainLength, length);
        EXPECT_EQ(std::vector<uint8_t>(plain.get(), plain.get() + length), data);
        // The padding is cleared, so the plaintext is also a terminated string.
        EXPECT_EQ(std::vector<uint8_t>(plain.get() + length, plain.get() + cipherLength),
                  std::vector<uint8_t>(count, 0));
        // The length output is optional.
        EXPECT_TRUE(aesDecryptPadded(cipher.get(), cipherLength, kKey));
    }
}

TEST(AesPadded, RejectsCiphertextThatIsNotPaddedBlocks) {
    size_t plainLength = 99;
    const std::vector<uint8_t> some(48, 0x5A);
    // Zero is refused too, because even empty data encrypts to one block of padding.
    for (size_t length : {0, 15, 17, 47}) {
        EXPECT_FALSE(aesDecryptPadded(some.data(), length, kKey, &plainLength)) << length;
        EXPECT_EQ(plainLength, 0u);
        plainLength = 99;
    }
    const struct {
        const char* what;
        std::vector<uint8_t> tail;
    } badTails[] = {
        {"count 0", {0x00}},
        {"count 17", {0x11}},
        {"count 255", {0xFF}},
        {"inconsistent bytes", {0x02, 0x03, 0x03}},
        {"one byte off in a whole block",
         {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x0F, 0x10, 0x10}},
    };
    for (const auto& bad : badTails) {
        std::vector<uint8_t> plain(32, 'A');
        // The tail replaces the end of two blocks of 'A'. The last byte is the count, so 02 03 03
        // claims three bytes of 3 and fails on the first of them.
        std::copy(bad.tail.begin(), bad.tail.end(), plain.end() - static_cast<long>(bad.tail.size()));
        // The raw cipher adds no padding of its own, so the decryption meets exactly this tail.
        const auto cipher = rawBlocks(kKey, Aes128Ecb::Direction::Encrypt, plain);
        EXPECT_FALSE(aesDecryptPadded(cipher.data(), cipher.size(), kKey, &plainLength)) << bad.what;
        EXPECT_EQ(plainLength, 0u) << bad.what;
        plainLength = 99;
    }
}
