/*
 * Writes asset files into a temporary folder, reads them back and checks content, size and log.
 * Mode 1 is the scrambled form and mode 2 the cipher form; a reader made without a mode returns
 * the bytes as they are. Round trips cannot notice a mistake that writer and reader share, so
 * golden files pin the exact bytes of both forms. The damaged files are cut or patched from those
 * same golden files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "Render/Core/Aes128Ecb.h"
#include "Render/Core/AesPadded.h"
#include "Render/Core/AssetFileReader.h"
#include "Render/Core/CipherAssetFile.h"
#include "Render/Core/ScrambledAssetFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

// Binary mode keeps line ends and zero bytes as stored. A file that cannot be opened gives an
// empty string, not an error, so callers that depend on a file must check the size or the content.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string goldenPath(const char* name) {
    return std::string(KY_SOURCE_DIR) + "/tests/data/assets/" + name;
}

// The standard fixes the sequence of mt19937 for a given seed, so a failing length fails again
// with the same bytes.
std::string randomBytes(size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(length, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

struct ReadResult {
    bool ok;
    std::string content;
    uint64_t size;
};

// Uses a fresh reader for each call, so nothing from an earlier read can leak into the result. The
// content is copied out because the reader ends with this function.
ReadResult readAs(int mode, const std::string& path) {
    AssetFileReader reader(mode);
    const bool ok = reader.read(path);
    return {ok, reader.content(), reader.size()};
}

class AssetFiles : public ::testing::Test {
protected:
    kytest::TempDir mDir;
    kytest::LogCapture mLog;
};

}  // namespace

TEST_F(AssetFiles, PlainReadKeepsEveryByteAndReportsMissingFiles) {
    // The length is given because the text holds a zero byte, where a constructor without it would
    // stop.
    const std::string bytes = std::string("{\"a\": 1}\r\n\0\xFF\x1A tail\n", 18);
    const std::string path = mDir.write("plain.json", bytes);
    AssetFileReader reader;
    ASSERT_TRUE(reader.read(path));
    EXPECT_EQ(reader.content(), bytes);
    EXPECT_EQ(reader.size(), bytes.size());
    ASSERT_TRUE(reader.saveContent(mDir.file("copy.json")));
    EXPECT_EQ(fileBytes(mDir.file("copy.json")), bytes);

    // A failed read clears what the last one left.
    EXPECT_FALSE(reader.read(mDir.file("missing.json")));
    EXPECT_EQ(reader.content(), "");
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_TRUE(mLog.contains("missing.json"));
    // With no content held after the failed read, saving is refused and does not even create the
    // file.
    EXPECT_FALSE(reader.saveContent(mDir.file("nothing.json")));
    EXPECT_FALSE(std::filesystem::exists(mDir.file("nothing.json")));
    EXPECT_FALSE(reader.read(mDir.path().string())) << "a folder is not a file";

    mDir.write("empty.json", "");
    // An empty file is a successful read, so only the return value tells it from a failure; the
    // size is 0 in both cases.
    EXPECT_TRUE(reader.read(mDir.file("empty.json")));
    EXPECT_EQ(reader.size(), 0u);
    // The path is the good file from above, so only the mode can make these reads fail.
    for (int mode : {3, -1}) EXPECT_FALSE(readAs(mode, path).ok) << mode;
}

TEST_F(AssetFiles, EncryptedFileTestLooksAtTheScrambledHeaderOnly) {
    // Builds a 16-byte header: 6 bytes of magic, 2 more, a 4-byte count with its lowest byte
    // first, and 4 last bytes. The explicit lengths carry the zero bytes along. With count0 1 and
    // count3 0x80 the count is 0x80000001, which is negative as a signed 32-bit number.
    const auto header = [](const char* magic, uint8_t count0, uint8_t count3) {
        std::string bytes(magic, 6);
        bytes += std::string("\x05\x00", 2);
        bytes += std::string{static_cast<char>(count0), 0, 0, static_cast<char>(count3)};
        bytes += std::string("\x01\x4D\x00\x00", 4);
        return bytes;
    };
    // Each rejected case departs from the accepted first one in a single respect, except the JSON
    // text, which is longer than 16 bytes so that its length is not what rejects it.
    const struct {
        const char* what;
        std::string bytes;
        bool encrypted;
    } cases[] = {
        {"count 1", header("KYATA\0", 1, 0), true},
        {"count 0", header("KYATA\0", 0, 0), false},
        {"negative count", header("KYATA\0", 1, 0x80), false},
        {"magic without its zero byte", header("KYATAX", 1, 0), false},
        {"other magic", header("KYATB\0", 1, 0), false},
        {"15 bytes", header("KYATA\0", 1, 0).substr(0, 15), false},
        {"plain JSON", "{\"layers\": [1, 2, 3], \"w\": 9}", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isEncryptedAssetFile(mDir.write("probe", c.bytes)), c.encrypted) << c.what;
    }
    EXPECT_FALSE(isEncryptedAssetFile(mDir.file("missing")));
}

TEST_F(AssetFiles, EncryptedFormsRoundTripEveryLength) {
    // The lengths lie on and next to multiples of 16, the cipher's block size, where the amount of
    // padding jumps.
    for (size_t length : {0, 1, 15, 16, 17, 159, 160, 161, 2000}) {
        const std::string data = randomBytes(length, static_cast<unsigned>(length));
        mDir.write("src/doc.json", data);
        const std::string folder = mDir.file("src");
        for (int mode : {1, 2}) {
            SCOPED_TRACE("length " + std::to_string(length) + ", mode " + std::to_string(mode));
            const std::string out = mDir.file("doc.asset");
            ASSERT_TRUE(AssetFileReader::writeAssetFile(mode, folder, "doc.json", out));
            // The cipher form's header is not looked at: its key material
            // decides what the test answers.
            if (mode == 1) {
                EXPECT_TRUE(isEncryptedAssetFile(out));
            }
            const auto result = readAs(mode, out);
            ASSERT_TRUE(result.ok);
            EXPECT_EQ(result.content, data);
            EXPECT_EQ(result.size, length);
            // The scrambled form adds a fixed 76 bytes: a 16-byte header and a 60-byte record. The
            // cipher form has a 28-byte header and pads to the next whole block, adding a full
            // block when the length already fits: 15 bytes become 16, but 16 become 32.
            EXPECT_EQ(fileBytes(out).size(), mode == 1 ? 76 + length : 28 + length / 16 * 16 + 16);
        }
        // Both pattern flags, with seeds beyond the writer's own range too.
        for (bool flag : {false, true}) {
            for (int seed : {1, 77, 127, -128, 0}) {
                SCOPED_TRACE("length " + std::to_string(length) + ", flag " + std::to_string(flag) +
                             ", seed " + std::to_string(seed));
                const std::string out = mDir.file("doc.scrambled");
                ASSERT_TRUE(
                    ScrambledAssetFile::write(folder, "doc.json", out, flag, static_cast<int8_t>(seed)));
                ScrambledAssetFile file;
                // Only the path is passed, so the flag and seed have to be recovered from the
                // file's own header.
                ASSERT_TRUE(file.read(out));
                EXPECT_EQ(file.content(), data);
                EXPECT_EQ(file.entry().name, "doc.json");
                EXPECT_EQ(file.entry().bodySize, length);
                EXPECT_EQ(file.entry().bodyOffset, 76);
                EXPECT_EQ(file.header().entryCount, 1);
            }
        }
    }
}

TEST_F(AssetFiles, ScrambledContentKeepsBytesAfterTheBody) {
    const std::string data = "{\"index\": 5, \"value\": [1, 2, 3]}";
    mDir.write("src/remap.json", data);
    const std::string out = mDir.file("remap.asset");
    ASSERT_TRUE(AssetFileReader::writeAssetFile(1, mDir.file("src"), "remap.json", out));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the reader opens the file.
    std::ofstream(out, std::ios::binary | std::ios::app) << "TRAILER";
    AssetFileReader reader(1);
    ASSERT_TRUE(reader.read(out));
    // The trailer was appended unscrambled and comes back unchanged, so unscrambling stops where
    // the recorded body ends. content() includes it, while size() and saveContent keep to the
    // recorded body size.
    EXPECT_EQ(reader.content(), data + "TRAILER");
    EXPECT_EQ(reader.size(), data.size());
    ASSERT_TRUE(reader.saveContent(mDir.file("saved.json")));
    EXPECT_EQ(fileBytes(mDir.file("saved.json")), data);
}

TEST_F(AssetFiles, GoldenScrambledFilePinsShiftAndPeriod) {
    const std::string path = goldenPath("document.scrambled");
    const std::string document = fileBytes(goldenPath("document.json"));
    // Also catches a golden file that could not be opened, which would read as empty.
    ASSERT_EQ(document.size(), 276u);
    ASSERT_TRUE(isEncryptedAssetFile(path));
    const auto result = readAs(1, path);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.content, document);
    EXPECT_EQ(result.size, document.size());

    // Seed 77 gives the shift 45 and the period 5; with the pattern flag set
    // the body's bytes on the period were moved up, the others down.
    const std::string raw = fileBytes(path);
    ASSERT_EQ(raw.size(), 76 + document.size());
    // Byte 6 of the header holds the period, byte 12 the pattern flag and byte 13 the seed.
    EXPECT_EQ(raw[6], 5);
    EXPECT_EQ(raw[12], 1);
    EXPECT_EQ(raw[13], 77);
    // j counts from the first body byte, so positions 0, 5, 10 and so on are on the period. The
    // casts to uint8_t make the shift wrap: a byte 250 moved up by 45 is stored as 39, and 39 - 45
    // = -6 becomes 250 again.
    for (size_t j = 0; j < document.size(); ++j) {
        const int shift = j % 5 == 0 ? -45 : 45;
        ASSERT_EQ(static_cast<uint8_t>(raw[76 + j] + shift), static_cast<uint8_t>(document[j])) << j;
    }
    ScrambledAssetFile file;
    ASSERT_TRUE(file.read(path));
    EXPECT_EQ(file.entry().name, "document.json");
    EXPECT_EQ(file.entry().bodyOffset, 76);

    // The writer, given the same header values, makes the same file.
    mDir.write("src/document.json", document);
    ASSERT_TRUE(ScrambledAssetFile::write(mDir.file("src"), "document.json", mDir.file("again"), true, 77));
    EXPECT_EQ(fileBytes(mDir.file("again")), raw);

    // With the pattern flag clear every record and body byte moves down by S.
    ASSERT_TRUE(ScrambledAssetFile::write(mDir.file("src"), "document.json", mDir.file("clear"), false, 77));
    const std::string clear = fileBytes(mDir.file("clear"));
    // The plain record is a 52-byte name field filled up with zeros, then two 4-byte numbers with
    // the lowest byte first: 0x114 = 276 for the body size and 0x4c = 76 for the body offset.
    std::string record = "document.json";
    record.resize(52, '\0');
    record += std::string("\x14\x01\x00\x00\x4c\x00\x00\x00", 8);
    const std::string plain = record + document;
    ASSERT_EQ(clear.size(), 16 + plain.size());
    EXPECT_EQ(clear[12], 0);
    // Starts after the 16 header bytes, which are stored unscrambled; a reader needs the seed and
    // flag from there first.
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(static_cast<uint8_t>(clear[16 + i] + 45), static_cast<uint8_t>(plain[i])) << i;
    }
}

TEST_F(AssetFiles, GoldenCipherFilePinsTheKeyRule) {
    const std::string path = goldenPath("document.cipher");
    const std::string document = fileBytes(goldenPath("document.json"));
    const auto result = readAs(2, path);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.content, document);
    EXPECT_EQ(result.size, document.size());

    // Direction up, key offset byte 200: every key-material byte moves up by 191.
    const std::string raw = fileBytes(path);
    // The sums wrap at 256: material byte 0x44 plus 191 is 259, which leaves 0x03.
    const AesKey key = {0xbf, 0xd0, 0xe1, 0xf2, 0x03, 0x14, 0x25, 0x36,
                        0x47, 0x58, 0x69, 0x7a, 0x8b, 0x9c, 0xad, 0xbe};
    size_t plainLength = 0;
    // Decrypts what follows the 28-byte header without going through CipherAssetFile, so a wrong
    // key rule there cannot hide itself.
    auto plain = aesDecryptPadded(reinterpret_cast<const uint8_t*>(raw.data()) + 28, raw.size() - 28, key,
                                  &plainLength);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.get()), plainLength), document);

    CipherAssetFile file;
    ASSERT_TRUE(file.read(path));
    EXPECT_EQ(file.header().direction, 1);
    EXPECT_EQ(file.header().keyOffset, 200);
    EXPECT_EQ(file.header().formNumber, 2);
    const std::string source = mDir.write("document.json", document);
    // The header carries the key material and the encryption adds nothing random, so equal input
    // must give an equal file.
    ASSERT_TRUE(CipherAssetFile::write(source, mDir.file("again"), file.header()));
    EXPECT_EQ(fileBytes(mDir.file("again")), raw);

    // Direction down: every key-material byte moves down by 191.
    CipherAssetFile::Header down = file.header();
    down.direction = 0;
    ASSERT_TRUE(CipherAssetFile::write(source, mDir.file("down"), down));
    const std::string downRaw = fileBytes(mDir.file("down"));
    // Here the differences wrap: 0x00 minus 191 is -191, which becomes 65, or 0x41.
    const AesKey downKey = {0x41, 0x52, 0x63, 0x74, 0x85, 0x96, 0xa7, 0xb8,
                            0xc9, 0xda, 0xeb, 0xfc, 0x0d, 0x1e, 0x2f, 0x40};
    plain = aesDecryptPadded(reinterpret_cast<const uint8_t*>(downRaw.data()) + 28, downRaw.size() - 28,
                             downKey, &plainLength);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.get()), plainLength), document);
}

TEST_F(AssetFiles, DamagedFilesReadAsNothing) {
    const std::string scrambled = fileBytes(goldenPath("document.scrambled"));
    const std::string cipher = fileBytes(goldenPath("document.cipher"));
    // Overwrites as many bytes as it is given, so the file keeps its length and all other fields
    // stay in place. It works on a copy, which leaves the golden bytes intact for the next case.
    const auto patched = [](std::string bytes, size_t at, std::string with) {
        return bytes.replace(at, with.size(), with);
    };
    // A cipher file under the golden header whose last block decrypts to the given tail.
    const auto badPadding = [&cipher](std::string tail) {
        std::string block(16, 'x');
        block.replace(16 - tail.size(), tail.size(), tail);
        CipherAssetFile::Header header;
        header.direction = 1;
        header.keyMaterial = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                              0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
        header.keyOffset = 200;
        Aes128Ecb aes(CipherAssetFile::buildKey(header), Aes128Ecb::Direction::Encrypt);
        auto* bytes = reinterpret_cast<uint8_t*>(block.data());
        EXPECT_TRUE(aes.process(bytes, 16, bytes));
        return cipher.substr(0, 28) + block;
    };
    // Several cases sit right at a limit: 275 of 276 body bytes, 27 of 28 header bytes, and a
    // padding count of 17 where a block has 16. In "padding bytes differ" the count is 4 but one
    // of the four bytes is 3. "Wrong key" writes 201 at byte 23, while the golden key offset is
    // 200.
    const struct {
        const char* what;
        int mode;
        std::string bytes;
    } cases[] = {
        {"header cut short", 1, scrambled.substr(0, 10)},
        {"record cut short", 1, scrambled.substr(0, 40)},
        {"body past the end", 1, scrambled.substr(0, 76 + 275)},
        {"entry count 0", 1, patched(scrambled, 8, std::string(4, '\0'))},
        {"negative entry count", 1, patched(scrambled, 8, std::string("\x01\x00\x00\x80", 4))},
        {"period 0", 1, patched(scrambled, 6, std::string(1, '\0'))},
        {"negative period", 1, patched(scrambled, 6, "\xFD")},
        {"scrambled magic", 1, patched(scrambled, 0, "KYATB")},
        {"cipher shorter than its header", 2, cipher.substr(0, 27)},
        {"no ciphertext", 2, cipher.substr(0, 28)},
        {"ciphertext not whole blocks", 2, cipher.substr(0, cipher.size() - 1)},
        {"cipher magic", 2, patched(cipher, 5, "X")},
        {"padding count 0", 2, badPadding(std::string(1, '\0'))},
        {"padding count 17", 2, badPadding("\x11")},
        {"padding bytes differ", 2, badPadding("\x04\x03\x04\x04")},
        {"wrong key", 2, patched(cipher, 23, "\xC9")},
    };
    // Both readers start with good content, so the first damaged file of each mode shows that a
    // failed read clears it.
    AssetFileReader scrambledReader(1), cipherReader(2);
    ASSERT_TRUE(scrambledReader.read(goldenPath("document.scrambled")));
    ASSERT_TRUE(cipherReader.read(goldenPath("document.cipher")));
    for (const auto& c : cases) {
        // Every case uses the same file name, so a message left from the previous case would
        // satisfy the log check below.
        mLog.clear();
        AssetFileReader& reader = c.mode == 1 ? scrambledReader : cipherReader;
        EXPECT_FALSE(reader.read(mDir.write("damaged", c.bytes))) << c.what;
        EXPECT_EQ(reader.content(), "") << c.what;
        EXPECT_EQ(reader.size(), 0u) << c.what;
        EXPECT_TRUE(mLog.contains("damaged")) << c.what;
    }
    EXPECT_FALSE(readAs(1, mDir.file("missing")).ok);
    EXPECT_FALSE(readAs(2, mDir.file("missing")).ok);
}

TEST_F(AssetFiles, WriterNeedsARegularSourceFile) {
    mDir.write("src/doc.json", "{}");
    mDir.write("src/sub/inner.json", "{}");
    const std::string folder = mDir.file("src");
    const std::string out = mDir.file("out.asset");
    const struct {
        const char* what;
        int mode;
        std::string folder, name, output;
    } cases[] = {
        {"mode 0", 0, folder, "doc.json", out},
        {"mode 3", 3, folder, "doc.json", out},
        {"missing file", 1, folder, "other.json", out},
        {"a folder", 1, folder, "sub", out},
        {"a path, not a name", 1, folder, "sub/inner.json", out},
        {"missing folder", 1, mDir.file("nowhere"), "doc.json", out},
        {"unwritable output", 1, folder, "doc.json", mDir.file("no/such/folder/out.asset")},
        {"missing file, cipher form", 2, folder, "other.json", out},
        {"a folder, cipher form", 2, folder, "sub", out},
        {"unwritable output, cipher form", 2, folder, "doc.json", mDir.file("no/such/folder/out.asset")},
    };
    // Nothing has been written to out yet, so a file found there could only come from a write that
    // was meant to fail.
    for (const auto& c : cases) {
        EXPECT_FALSE(AssetFileReader::writeAssetFile(c.mode, c.folder, c.name, c.output)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }

    // Names are kept to 50 bytes in the entry record.
    const std::string longName(60, 'n');
    mDir.write("src/" + longName, "[1]");
    // The source is still found by its full 60-byte name; only the name stored in the record is
    // cut.
    ASSERT_TRUE(AssetFileReader::writeAssetFile(1, folder, longName, out));
    ScrambledAssetFile file;
    ASSERT_TRUE(file.read(out));
    EXPECT_EQ(file.entry().name, longName.substr(0, 50));
    EXPECT_EQ(file.content(), "[1]");
}
