#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Render/Audio/InputStream.h"

namespace kytest {

// An input stream over bytes that, like a pipe, may not tell its length,
// and that counts the seeks it is asked for.
class TestInputStream : public KYVideoEngine::Audio::InputStream {
public:
    explicit TestInputStream(std::string bytes, bool knowsLength = false)
        : mBytes(std::move(bytes)), mKnowsLength(knowsLength) {}

    int64_t totalLength() override { return mKnowsLength ? int64_t(mBytes.size()) : -1; }
    bool atEnd() override { return mPosition >= mBytes.size(); }
    int read(void* dest, int count) override;
    int64_t tell() override { return int64_t(mPosition); }
    // Clamped to the bytes.
    bool seek(int64_t position) override;
    int seeks() const { return mSeeks; }

private:
    std::string mBytes;
    bool mKnowsLength;
    size_t mPosition = 0;
    int mSeeks = 0;
};

}  // namespace kytest
