#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Render/Core/AesPadded.h"
#include "Render/Core/FileHeadCipher.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string randomBytes(size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(length, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Chunk i's key: bytes 16i to 16i + 15 of the key text, zero-filled.
AesKey chunkKey(const std::string& keyText, size_t i) {
    AesKey key{};
    for (size_t k = 0; k < 16 && 16 * i + k < keyText.size(); ++k)
        key[k] = static_cast<uint8_t>(keyText[16 * i + k]);
    return key;
}

std::string encryptedChunk(const std::string& chunk, const AesKey& key) {
    size_t length = 0;
    auto cipher = aesEncryptPadded(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size(), key, length);
    return std::string(reinterpret_cast<const char*>(cipher.get()), length);
}

class FileHead : public ::testing::Test {
protected:
    kytest::TempDir mDir;
    kytest::LogCapture mLog;
};

}  // namespace

TEST_F(FileHead, RoundTripsEveryLengthAndKeyText) {
    const std::string keyTexts[] = {"", "short", "sixteen-byte-key", std::string(40, 'k'),
                                    randomBytes(200, 9)};
    for (size_t length : {0, 1, 15, 16, 17, 159, 160, 161, 2000}) {
        const std::string data = randomBytes(length, static_cast<unsigned>(length) + 1);
        const std::string input = mDir.write("input.bin", data);
        for (const auto& keyText : keyTexts) {
            SCOPED_TRACE("length " + std::to_string(length) + ", key text of " +
                         std::to_string(keyText.size()));
            const std::string encrypted = mDir.file("encrypted.bin");
            const std::string decrypted = mDir.file("decrypted.bin");
            ASSERT_TRUE(encryptFileHead(input, encrypted, keyText));

            // As many records as the key text has 16-byte keys plus one, but
            // only over whole chunks; then the rest of the file unchanged.
            const size_t records = std::min(keyText.size() / 16 + 1, length / 160);
            const std::string bytes = fileBytes(encrypted);
            ASSERT_EQ(bytes.size(), length + 21 * records);
            for (size_t i = 0; i < records; ++i) {
                EXPECT_EQ(bytes.substr(181 * i, 5), std::string("176\0\0", 5)) << i;
                EXPECT_EQ(bytes.substr(181 * i + 5, 176),
                          encryptedChunk(data.substr(160 * i, 160), chunkKey(keyText, i)))
                    << i;
            }
            EXPECT_EQ(bytes.substr(181 * records), data.substr(160 * records));

            // Inputs shorter than the key allows (161 bytes under a 40-byte key
            // text: one record of three) decode that one record only.
            ASSERT_TRUE(decryptFileHead(encrypted, decrypted, keyText));
            EXPECT_EQ(fileBytes(decrypted), data);
        }
    }
}

TEST_F(FileHead, DamagedOrForeignFilesDecodeToNothing) {
    const std::string data = randomBytes(2000, 3);
    const std::string input = mDir.write("input.bin", data);
    const std::string encrypted = mDir.file("encrypted.bin");
    const std::string keyText = "a key text of 31 bytes, 2 keys";
    ASSERT_TRUE(encryptFileHead(input, encrypted, keyText));
    const std::string good = fileBytes(encrypted);
    const auto withField = [&good](size_t record, const std::string& field) {
        return std::string(good).replace(181 * record, 5, field);
    };
    const struct {
        const char* what;
        std::string bytes;
        std::string keyText;
    } cases[] = {
        {"another key text", good, "another key text, 31 bytes long"},
        {"the second key wrong", good, keyText.substr(0, 16) + "X" + keyText.substr(17)},
        {"a length past the file", withField(0, std::string("99999", 5)), keyText},
        {"a length of 177", withField(1, std::string("177\0\0", 5)), keyText},
        {"no digits", withField(0, std::string(5, '\0')), keyText},
        {"a letter after the digits", withField(0, std::string("17a\0\0", 5)), keyText},
        {"text after the zero fill", withField(1, std::string("176\0x", 5)), keyText},
    };
    const std::string output = mDir.file("decrypted.bin");
    for (const auto& c : cases) {
        mLog.clear();
        EXPECT_FALSE(decryptFileHead(mDir.write("damaged.bin", c.bytes), output, c.keyText)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(output)) << c.what << ": no partial output is left";
        EXPECT_TRUE(mLog.contains("damaged.bin")) << c.what;
    }
}

TEST_F(FileHead, RefusesMissingInputAndRewritingInPlace) {
    const std::string data = randomBytes(500, 4);
    const std::string input = mDir.write("input.bin", data);
    EXPECT_FALSE(encryptFileHead(mDir.file("missing.bin"), mDir.file("out.bin"), "k"));
    EXPECT_FALSE(decryptFileHead(mDir.file("missing.bin"), mDir.file("out.bin"), "k"));
    EXPECT_FALSE(std::filesystem::exists(mDir.file("out.bin")));
    EXPECT_FALSE(encryptFileHead(input, mDir.file("no/folder/out.bin"), "k"));
    // One file under two names: the output would be truncated before it is read.
    EXPECT_FALSE(encryptFileHead(input, input, "k"));
    EXPECT_FALSE(decryptFileHead(input, mDir.path().string() + "/./input.bin", "k"));
    EXPECT_EQ(fileBytes(input), data);
}
