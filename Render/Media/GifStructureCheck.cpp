#include "Render/Media/GifStructureCheck.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace KYVideoEngine::Core {
namespace {

struct FileBytes {
    FILE* file;
    int get() { return std::fgetc(file); }
    int get16() {
        const int low = get();
        const int high = get();
        return low < 0 || high < 0 ? -1 : (high << 8 | low);
    }
    void skip(long count) {
        if (count > 0) std::fseek(file, count, SEEK_CUR);
    }
    // The data sub-blocks after an extension label or an image's code size;
    // false at the end of the file.
    bool skipSubBlocks(int* count) {
        for (;;) {
            const int size = get();
            if (size < 0) return false;
            if (size == 0) return true;
            if (count) ++*count;
            skip(size);
        }
    }
};

}  // namespace

GifStructureCheck GifStructureCheck::ofFile(const std::string& path) {
    GifStructureCheck check;
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return check;
    FileBytes bytes{file.get()};
    char signature[6] = {};
    if (std::fread(signature, 1, 6, file.get()) != 6 || std::memcmp(signature, "GIF", 3) != 0) return check;
    bytes.skip(4);  // the screen's size, checked from the descriptor by the decoder
    const int flags = bytes.get();
    bytes.skip(2);
    if (flags < 0) return check;
    if (flags & 0x80) bytes.skip(3L << ((flags & 7) + 1));
    int frames = 0;
    int blocks = 0;
    int64_t pixels = 0;
    for (;;) {
        const int introducer = bytes.get();
        if (introducer == 0x21) {
            // The label's block and each of its data blocks become one
            // extension block of the next frame.
            if (bytes.get() < 0) return check;
            ++blocks;
            if (!bytes.skipSubBlocks(&blocks)) return check;
            if (blocks > kMaxExtensionBlocks) {
                check.mReason =
                    "more than " + std::to_string(kMaxExtensionBlocks) + " extension blocks in a row";
                return check;
            }
        } else if (introducer == 0x2C) {
            bytes.skip(4);
            const int64_t width = bytes.get16();
            const int64_t height = bytes.get16();
            const int imageFlags = bytes.get();
            if (imageFlags < 0 || width < 0 || height < 0) return check;
            if (width > kMaxFrameSide || height > kMaxFrameSide || width * height > kMaxFramePixels) {
                check.mReason =
                    "a frame of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
                return check;
            }
            pixels += width * height;
            if (++frames > kMaxFrames || pixels > kMaxTotalPixels) {
                check.mReason = frames > kMaxFrames ? "more than " + std::to_string(kMaxFrames) + " frames"
                                                    : "frames of more than 1 Gi pixels in all";
                return check;
            }
            if (imageFlags & 0x80) bytes.skip(3L << ((imageFlags & 7) + 1));
            if (bytes.get() < 0 || !bytes.skipSubBlocks(nullptr)) return check;
            blocks = 0;
        } else {
            // The trailer, the end of the file, or bytes giflib refuses.
            return check;
        }
    }
}

}  // namespace KYVideoEngine::Core
