#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// A texture handle passed by value: a GL texture name (0 for none) and whether
// its rows are stored upside down relative to the engine's convention, in
// which case a pass that samples it mirrors its vertical coordinate.
class GLTexture {
public:
    constexpr GLTexture() = default;
    constexpr GLTexture(uint32_t id, bool flipped) : mId(id), mFlipped(flipped) {}

    constexpr uint32_t id() const { return mId; }
    constexpr bool isFlipped() const { return mFlipped; }
    constexpr bool isEmpty() const { return mId == 0; }
    constexpr bool operator==(const GLTexture&) const = default;

private:
    uint32_t mId = 0;
    bool mFlipped = false;
};

}  // namespace KYVideoEngine::Core
