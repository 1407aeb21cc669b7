// Reading a 1 MiB cipher-form asset file (file read plus AES-128-ECB decrypt
// and padding check) beside the openssl command line tool decrypting the same
// ciphertext with the same key.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Render/Core/AesPadded.h"
#include "Render/Core/AssetFileReader.h"
#include "Render/Core/CipherAssetFile.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"

using namespace KYVideoEngine::Core;

namespace {

// A multiple of the 16-byte AES block, so the padding openssl strips by default is a whole extra
// block: 1048576 bytes of document become 1048592 of ciphertext.
constexpr size_t kDocumentSize = 1 << 20;

// A file that cannot be opened reads as an empty string, so callers see a mismatch rather than an
// error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of the run, in a folder of their own under /tmp (mkdtemp names
// hold letters and digits only, so the peer's command line is safe text).
class AssetBenchFiles {
public:
    // Each failing step returns early with mReady still false. mFolder is set as soon as the
    // folder exists, so the destructor also clears up after a half-finished setup.
    AssetBenchFiles() {
        char folder[] = "/tmp/ky-asset-bench-XXXXXX";
        if (!mkdtemp(folder)) return;
        mFolder = folder;
        // The fixed seed gives the same document in every run, which keeps timings comparable.
        std::mt19937 random(42);
        mDocument.resize(kDocumentSize);
        for (auto& c : mDocument) c = static_cast<char>(random() & 0xFF);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before CipherAssetFile::write opens it by path.
        std::ofstream(mFolder + "/document.bin", std::ios::binary) << mDocument;

        CipherAssetFile::Header header;
        header.direction = 1;
        for (size_t i = 0; i < header.keyMaterial.size(); ++i)
            header.keyMaterial[i] = static_cast<uint8_t>(i * 17);
        header.keyOffset = 77;
        mAssetPath = mFolder + "/document.asset";
        if (!CipherAssetFile::write(mFolder + "/document.bin", mAssetPath, header)) return;
        const std::string asset = readAll(mAssetPath);
        mCiphertextPath = mFolder + "/document.aes";
        // openssl knows nothing of the asset header, so the peer gets only the bytes after it.
        std::ofstream(mCiphertextPath, std::ios::binary) << asset.substr(CipherAssetFile::kHeaderSize);
        for (uint8_t byte : CipherAssetFile::buildKey(header)) {
            // Two digits and the terminator. The zero padding matters: byte 5 must become "05", or
            // the later key digits would shift.
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", byte);
            mKeyHex += hex;
        }
        mReady = true;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor. The
    // peer's scratch output lies in the same folder and goes with it.
    ~AssetBenchFiles() {
        std::error_code ignored;
        if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ignored);
    }

    bool ready() const { return mReady; }
    const std::string& document() const { return mDocument; }
    const std::string& assetPath() const { return mAssetPath; }
    std::string peerCommand(const std::string& output) const {
        return "openssl enc -d -aes-128-ecb -K " + mKeyHex + " -in " + mCiphertextPath + " -out " + output;
    }
    std::string scratchPath() const { return mFolder + "/peer-output.bin"; }

private:
    bool mReady = false;
    std::string mFolder, mDocument, mAssetPath, mCiphertextPath, mKeyHex;
};

// Built on the first call and shared by both benchmarks, which call it ahead of their timing
// loops, so setup is not measured. A failed setup is not retried.
const AssetBenchFiles& files() {
    static const AssetBenchFiles instance;
    return instance;
}

void BM_AssetCipherRead(benchmark::State& state) {
    const auto& f = files();
    if (!f.ready()) {
        state.SkipWithError("could not write the benchmark files");
        return;
    }
    for (auto _ : state) {
        // A new reader for each pass, so every iteration pays for the file read and the
        // decryption.
        AssetFileReader reader(AssetFileReader::kCipher);
        if (!reader.read(f.assetPath()) || reader.size() != kDocumentSize) {
            state.SkipWithError("the asset file did not read");
            break;
        }
        benchmark::DoNotOptimize(reader.content().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDocumentSize));
}

void BM_OpensslDecrypt(benchmark::State& state) {
    const auto& f = files();
    if (!f.ready() || !kybench::haveProgram("openssl")) {
        state.SkipWithError("openssl or the benchmark files are missing");
        return;
    }
    // Once, to be sure both sides produce the same document.
    if (kybench::runPeerCommand(f.peerCommand(f.scratchPath())) < 0 ||
        readAll(f.scratchPath()) != f.document()) {
        state.SkipWithError("openssl did not decrypt the asset's ciphertext to the document");
        return;
    }
    // The timed runs discard their output, which leaves the cost of writing a file out of the
    // peer's figure.
    const std::string command = f.peerCommand("/dev/null");
    for (auto _ : state) {
        const double seconds = kybench::runPeerCommand(command);
        if (seconds < 0) {
            state.SkipWithError("openssl failed");
            break;
        }
        // Reports the time measured around the command; the registration needs UseManualTime for
        // it to count.
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDocumentSize));
}

BENCHMARK(BM_AssetCipherRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpensslDecrypt)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Runs during static initialisation, before main. The names must match the registered ones
// exactly, including the "/manual_time" suffix that UseManualTime adds.
const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio("1 MiB cipher asset decrypt: ours / openssl enc -d",
                                     "BM_AssetCipherRead", "BM_OpensslDecrypt/manual_time");
    return true;
}();

}  // namespace
