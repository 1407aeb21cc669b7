#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// The block structure of a GIF file, checked before giflib reads it whole.
// giflib grows its frame list and each frame's list of extension blocks one
// element at a time, so a file of a hundred thousand tiny blocks costs time
// in the square of them; and it allocates every frame's pixels at the size
// that frame's descriptor claims, before reading them. Frames past the
// picture limits (16384 on a side, 256 Mi pixels), too many frames or
// blocks, or more pixels in all than the budget make the file refused.
// Bytes that are no GIF, or end early, pass: giflib reports them.
class GifStructureCheck {
public:
    static constexpr int kMaxFrames = 10000;
    // Extension blocks before one frame (or after the last); real files
    // carry two or three.
    static constexpr int kMaxExtensionBlocks = 1024;
    static constexpr int64_t kMaxFrameSide = 16384;
    static constexpr int64_t kMaxFramePixels = int64_t{256} << 20;
    // One byte per pixel, for all frames together.
    static constexpr int64_t kMaxTotalPixels = int64_t{1} << 30;

    static GifStructureCheck ofFile(const std::string& path);

    bool isAllowed() const { return mReason.empty(); }
    // Why the file is refused; empty when it is not.
    const std::string& reason() const { return mReason; }

private:
    std::string mReason;
};

}  // namespace KYVideoEngine::Core
