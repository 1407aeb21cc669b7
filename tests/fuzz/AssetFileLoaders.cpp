// Asset files as the engine reads them: the scrambled and the cipher form
// through AssetFileReader, their content parsed as the JSON document it
// holds; head-encrypted files through decryptFileHead; Base64 text.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/Base64.h"
#include "Render/Core/FileHeadCipher.h"
#include "Render/Core/JsonReader.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

const std::string kAssets = std::string(KY_SOURCE_DIR) + "/tests/data/assets/";
const std::string kKeyText = "a key text of forty bytes, two chunks..";

// Reads the file in the given mode and parses what comes out. The parse result is not looked at,
// since broken input may well fail to parse; it only has to do so without crashing.
void readAsDocument(int mode, const std::string& path) {
    AssetFileReader reader(mode);
    if (!reader.read(path)) return;
    // The smaller of the two sizes keeps the parser inside the buffer. A negative size turns into
    // a huge value in the cast, and the content's own length then wins.
    const size_t length = std::min<size_t>(static_cast<size_t>(reader.size()), reader.content().size());
    rapidjson::Document document;
    parseJsonDocument(document, reader.content().c_str(), length);
    // What a failed read leaves must be consistent.
    EXPECT_FALSE(reader.content().empty() && reader.size() != 0) << "a size without content";
}

}  // namespace

KY_FUZZ_LOADER(asset_scrambled, kytest::FuzzFormat::kBinary, 400,
               [] { return std::vector<std::string>{kytest::fileString(kAssets + "document.scrambled")}; })
(const std::string& input, kytest::FuzzScratch& scratch) {
    const std::string path = scratch.write("config.json", input);
    // The engine picks the form by the header, as the template reader does.
    readAsDocument(isEncryptedAssetFile(path) ? AssetFileReader::kScrambled : AssetFileReader::kPlain, path);
    // The same bytes are read again as scrambled whatever the header says, so an input with a
    // damaged header still reaches that reader.
    readAsDocument(AssetFileReader::kScrambled, path);
}

KY_FUZZ_LOADER(asset_cipher, kytest::FuzzFormat::kBinary, 400,
               [] { return std::vector<std::string>{kytest::fileString(kAssets + "document.cipher")}; })
(const std::string& input, kytest::FuzzScratch& scratch) {
    // No header check here: every input goes straight to the cipher reader.
    readAsDocument(AssetFileReader::kCipher, scratch.write("document.cipher", input));
}

// Seeds are made on the spot by encrypting a document lengthened by 300 bytes, once per key. They
// are read into strings before the function ends, so they do not depend on the local folder.
KY_FUZZ_LOADER(asset_head_cipher, kytest::FuzzFormat::kBinary, 400, [] {
    kytest::TempDir dir;
    const std::string plain =
        dir.write("plain.bin", kytest::fileString(kAssets + "document.json") + std::string(300, 'x'));
    std::vector<std::string> seeds;
    for (const std::string& key : {kKeyText, std::string("short")}) {
        // The number of seeds so far makes the name, so two successes give head-0.bin and
        // head-1.bin. A failed encryption adds no seed.
        const std::string out = dir.file("head-" + std::to_string(seeds.size()) + ".bin");
        if (encryptFileHead(plain, out, key)) seeds.push_back(kytest::fileString(out));
    }
    return seeds;
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    const std::string in = scratch.write("head.bin", input);
    const std::string out = scratch.file("head.out");
    // Each input is tried with several keys, all writing to the same output path, so later calls
    // may meet a file left by an earlier one. The results are ignored.
    decryptFileHead(in, out, kKeyText);
    decryptFileHead(in, out, "short");
    decryptFileHead(in, out, "");
}

KY_FUZZ_LOADER(base64, kytest::FuzzFormat::kBinary, 2000, [] {
    return std::vector<std::string>{"eyJzaXplIjogWzY0MCwgMzYwXX0=", "QUJD",
                                    "YWJjZGVmZ2hpamtsbW5vcA==", std::string(400, 'A')};
})
(const std::string& input, kytest::FuzzScratch&) {
    // Room for the bytes and the zero byte, then too little room.
    std::vector<uint8_t> out(input.size() / 4 * 3 + 1);
    // The buffer has three bytes for each full group of four characters plus one for the zero
    // byte: 4 characters give 4 bytes, and 10 give 10 / 4 * 3 + 1 = 7. The decoded count must stay
    // below that size.
    const size_t decoded = base64Decode(input.data(), input.size(), out.data(), out.size());
    EXPECT_LT(decoded, out.size());
    // Three bytes hold one decoded group but not its zero byte, so even a 4 character input is
    // short of room. The last call goes further, with no buffer at all and a size of 0.
    std::vector<uint8_t> small(3);
    base64Decode(input.data(), input.size(), small.data(), small.size());
    base64Decode(input.data(), input.size(), nullptr, 0);
}
