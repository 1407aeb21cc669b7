#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// The engine's one way into still images, through FreeImage: the kind of a
// file, its displayed size, and its pixels decoded into a malloc'ed buffer
// of 4 bytes per pixel (blue, green, red, alpha), rows bottom-up and packed
// (pixel format 2, rowsBottomUp true); the caller frees the buffer. JPEGs
// come upright: their EXIF orientation is applied to pixels and sizes.
// Keeps no state between calls, so any thread may decode.
class ImageLoader {
public:
    // Image kinds of imageType.
    enum Kind { kNotImage = 0, kJpeg = 1, kJpeg2000 = 2, kBmp = 3, kGif = 4, kPng = 5, kOtherImage = 6 };

    // The process-wide loader, made on first use.
    static ImageLoader* instance();
    // Clears the process-wide instance; a later instance() makes a new one.
    virtual ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // By content, else by extension.
    int imageType(const std::string& path);
    // The displayed size, from the header only.
    bool readSize(const std::string& path, int& width, int& height);
    bool readSizeFromMemory(const uint8_t* data, size_t size, int& width, int& height);
    uint8_t* load(const std::string& path, int& width, int& height, int& pixelFormat, bool& rowsBottomUp);
    uint8_t* loadFromMemory(const uint8_t* data, size_t size, int& width, int& height, int& pixelFormat,
                            bool& rowsBottomUp);
    // Exactly targetWidth x targetHeight: scaled to cover the target, the
    // overflow cropped evenly on both sides.
    uint8_t* loadScaled(const std::string& path, int& pixelFormat, int targetWidth, int targetHeight,
                        bool& rowsBottomUp);
    // Writes top-down RGBA pixels (pitch bytes per row) as a PNG file.
    bool savePng(const uint8_t* pixels, int width, int height, int pitch, const std::string& path);

private:
    ImageLoader() = default;
};

}  // namespace KYVideoEngine::Core
