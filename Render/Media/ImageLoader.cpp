/*
 * Turns picture files or bytes into packed 32-bit pixels, or just their size, through FreeImage.
 * The reading methods run the same gates in order: find the format, check a JPEG's leading
 * segments, then check the size, before decoding where the format allows it. PictureInput carries
 * the source through these steps, so a JPEG copy without its bad Exif can replace the original
 * unnoticed by the callers. Pixels leave through copyAs32Bit as a malloc block that the caller
 * frees. The one shared state is the instance pointer under its mutex; savePng goes the other way
 * and writes caller pixels to a file.
 */
#include "Render/Media/ImageLoader.h"

#include <FreeImage.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "Render/Media/CameraRawHeader.h"
#include "Render/Media/ImageDepthConversion.h"
#include "Render/Media/JpegPrefixCheck.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

using Bitmap = std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)>;
using MemoryStream = std::unique_ptr<FIMEMORY, void (*)(FIMEMORY*)>;

constexpr int kExifOrientationTag = 0x0112;

// A picture becomes one texture: none may be larger on a side than the GL
// texture limit, nor hold more pixels than the budget (1 GiB of RGBA),
// whatever size its header claims. A few bytes can claim gigapixels.
constexpr int64_t kMaxSide = 16384;
// 16384 x 16384 is exactly 256 Mi, so a square picture at the side limit still passes.
constexpr int64_t kMaxPixels = int64_t{256} << 20;

std::mutex gInstanceMutex;
// Read and written only under gInstanceMutex; null until instance() is first called and again once
// that loader is destroyed.
ImageLoader* gInstance = nullptr;

Bitmap noBitmap() {
    // The deleter is a function pointer, so an empty Bitmap must still be given one for a later
    // reset to unload with.
    return Bitmap(nullptr, FreeImage_Unload);
}

// A raw picture only when the bytes say so (CameraRawHeader): LibRaw takes
// any file of a few exact sizes for an old camera's headerless picture.
FREE_IMAGE_FORMAT detectFormat(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    // The extension counts only when the content is not recognised; the raw check comes after it,
    // so that a raw extension alone does not pass either.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_RAW && !CameraRawHeader::inFile(path)) return FIF_UNKNOWN;
    return format;
}

FREE_IMAGE_FORMAT detectFormatInMemory(FIMEMORY* stream, const uint8_t* data, size_t size) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(stream, 0);
    if (format == FIF_RAW && !CameraRawHeader::present(data, size)) return FIF_UNKNOWN;
    return format;
}

MemoryStream openMemory(const uint8_t* data, size_t size) {
    // FreeImage only reads from a stream opened on caller data.
    FIMEMORY* stream = nullptr;
    // The length is passed as a 32-bit DWORD; a larger size would be cut short, so it gives an
    // empty stream, as null or empty data does. The stream refers to the caller's bytes, which
    // must outlive it.
    if (data && size > 0 && size <= 0xFFFFFFFFu)
        stream = FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
    return MemoryStream(stream, FreeImage_CloseMemory);
}

bool isExifRotatable(FREE_IMAGE_FORMAT format) {
    return format == FIF_JPEG || format == FIF_JP2;
}

// EXIF orientations 5 to 8 turn the picture a quarter, so the displayed
// width is the stored height.
bool orientationSwapsSides(FIBITMAP* bitmap) {
    if (FreeImage_GetMetadataCount(FIMD_EXIF_MAIN, bitmap) == 0) return false;
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag) return false;
    // At least two bytes must be there for the memcpy below, which also copes with a value not
    // aligned for uint16_t.
    if (FreeImage_GetTagID(tag) != kExifOrientationTag || FreeImage_GetTagLength(tag) < 2) return false;
    uint16_t orientation = 0;
    std::memcpy(&orientation, FreeImage_GetTagValue(tag), sizeof orientation);
    return orientation >= 5 && orientation <= 8;
}

// A header-only load is not rotated, so a 4000 x 3000 JPEG with orientation 6 is reported here as
// 3000 x 4000, the size load gives it once JPEG_EXIFROTATE has turned it.
bool sizeOf(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int& width, int& height) {
    width = static_cast<int>(FreeImage_GetWidth(bitmap));
    height = static_cast<int>(FreeImage_GetHeight(bitmap));
    if (isExifRotatable(format) && orientationSwapsSides(bitmap)) std::swap(width, height);
    return true;
}

// Whether a picture of this size may be decoded; a warning names what
// (a path, or "image data") when it may not.
bool sizeAllowed(int64_t width, int64_t height, const char* what) {
    // The 64-bit sides keep the product from wrapping, and it is taken only once both sides are
    // within 16384.
    if (width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels) return true;
    logWarn("image(%s) claims %lld x %lld pixels, more than %lld on a side or %lld in all; it is not decoded",
            what, static_cast<long long>(width), static_cast<long long>(height),
            static_cast<long long>(kMaxSide), static_cast<long long>(kMaxPixels));
    return false;
}

bool bitmapAllowed(FIBITMAP* bitmap, const char* what) {
    return sizeAllowed(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), what);
}

// Decodes through load (flags -> bitmap) once the header's size is known to
// be allowed: the header is read alone first where the format can, so a
// huge claim is refused before any pixel memory is taken.
template <class Load>
Bitmap decodeChecked(FREE_IMAGE_FORMAT format, int flags, const char* what, Load load) {
    // load may be called twice below, so it must start from the beginning each time;
    // PictureInput::load does, as it opens the source afresh.
    if (!FreeImage_FIFSupportsReading(format)) return noBitmap();
    if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(load(FIF_LOAD_NOPIXELS), FreeImage_Unload);
        if (header && !bitmapAllowed(header.get(), what)) return noBitmap();
    }
    Bitmap bitmap(load(flags), FreeImage_Unload);
    // Formats that cannot read a header alone are checked only here, with their pixels already in
    // memory.
    if (bitmap && !bitmapAllowed(bitmap.get(), what)) return noBitmap();
    return bitmap;
}

// Where a picture is read from: a file, or bytes in memory; once a JPEG's
// prefix was checked, maybe a copy of the bytes without its malformed Exif
// segments.
struct PictureInput {
    // Borrowed, like data and label: the caller's string and bytes must outlive the input. Null
    // for bytes in memory.
    const std::string* path = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    const char* label = "image data";
    std::string copy;
    // Set by jpegPrefixAccepted; from then on load reads copy and ignores path and data.
    bool useCopy = false;

    FIBITMAP* load(FREE_IMAGE_FORMAT format, int flags) const {
        if (path && !useCopy) return FreeImage_Load(format, path->c_str(), flags);
        const auto* bytes = useCopy ? reinterpret_cast<const uint8_t*>(copy.data()) : data;
        MemoryStream stream = openMemory(bytes, useCopy ? copy.size() : size);
        // The stream closes on return; the bitmap holds its own pixels.
        return stream ? FreeImage_LoadFromMemory(format, stream.get(), flags) : nullptr;
    }
};

PictureInput fileInput(const std::string& path) {
    PictureInput input;
    input.path = &path;
    input.label = path.c_str();
    return input;
}

PictureInput memoryInput(const uint8_t* data, size_t size) {
    PictureInput input;
    input.data = data;
    input.size = size;
    return input;
}

std::string wholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A JPEG's segments before its picture are checked before the decoder sees
// them (JpegPrefixCheck): false, with a warning, for one to refuse; one
// whose Exif blocks point outside themselves is decoded without them, so
// without its orientation.
bool jpegPrefixAccepted(FREE_IMAGE_FORMAT format, PictureInput& input) {
    // Has to run before the first input.load, since it can switch the input over to a copy.
    if (format != FIF_JPEG) return true;
    const JpegPrefixCheck check =
        input.path ? JpegPrefixCheck::ofFile(*input.path) : JpegPrefixCheck::ofMemory(input.data, input.size);
    if (check.hasTooManySegments()) {
        logWarn("image(%s) holds more than %d JPEG segments before its picture; it is not decoded",
                input.label, JpegPrefixCheck::kMaxSegments);
        return false;
    }
    if (check.malformedExif().empty()) return true;
    logWarn("image(%s) carries an Exif block that points outside itself; it is decoded without it",
            input.label);
    if (input.path) {
        const std::string bytes = wholeFile(*input.path);
        input.copy = JpegPrefixCheck::without(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                              check.malformedExif());
    } else {
        input.copy = JpegPrefixCheck::without(input.data, input.size, check.malformedExif());
    }
    input.useCopy = true;
    return true;
}

bool isPlain32Bit(FIBITMAP* bitmap) {
    const FREE_IMAGE_COLOR_TYPE colorType = FreeImage_GetColorType(bitmap);
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && FreeImage_GetBPP(bitmap) == 32 &&
           (colorType == FIC_RGBALPHA || colorType == FIC_RGB);
}

// The bitmap's pixels as packed 32-bit rows, bottom row first, or null.
uint8_t* copyAs32Bit(FIBITMAP* bitmap) {
    // High-precision pictures (16-bit greys, floats) come down to 8-bit
    // channels first: FreeImage_ConvertTo32Bits refuses them.
    Bitmap standard(toEightBitChannels(bitmap), FreeImage_Unload);
    // source owns nothing: it points to bitmap, standard or converted, and the last two must live
    // until the rows are copied.
    FIBITMAP* source = standard ? standard.get() : bitmap;
    Bitmap converted = noBitmap();
    if (!isPlain32Bit(source)) {
        converted.reset(FreeImage_ConvertTo32Bits(source));
        if (!converted) return nullptr;
        source = converted.get();
    }
    const size_t width = FreeImage_GetWidth(source);
    const size_t height = FreeImage_GetHeight(source);
    const size_t rowBytes = width * 4;
    auto* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height));
    if (!pixels) return nullptr;
    // Row by row: FreeImage pads rows to its own pitch.
    for (size_t y = 0; y < height; ++y)
        std::memcpy(pixels + y * rowBytes, FreeImage_GetScanLine(source, static_cast<int>(y)), rowBytes);
    return pixels;
}

// Called only once the pixels exist, so pixelFormat and rowsBottomUp stay untouched on failure.
// Bottom-up is FreeImage's own row order, which copyAs32Bit keeps.
void reportFormat(int& pixelFormat, bool& rowsBottomUp) {
    pixelFormat = kPixelFormatRGBA;
    rowsBottomUp = true;
}

}  // namespace

ImageLoader* ImageLoader::instance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    // The lock covers both the test and the creation, so two threads cannot make two loaders.
    if (!gInstance) gInstance = new ImageLoader();
    return gInstance;
}

ImageLoader::~ImageLoader() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    // Only the shared loader clears the pointer, and the next instance() then makes a new one; the
    // end of another ImageLoader leaves it alone.
    if (gInstance == this) gInstance = nullptr;
}

int ImageLoader::imageType(const std::string& path) {
    // The type is no proof that the picture decodes: a file with unrecognised content named a.png
    // is still kPng by its extension.
    switch (detectFormat(path)) {
        case FIF_UNKNOWN:
            return kNotImage;
        case FIF_JPEG:
            return kJpeg;
        case FIF_JP2:
            return kJpeg2000;
        case FIF_BMP:
            return kBmp;
        case FIF_GIF:
            return kGif;
        case FIF_PNG:
            return kPng;
        default:
            return kOtherImage;
    }
}

bool ImageLoader::readSize(const std::string& path, int& width, int& height) {
    const FREE_IMAGE_FORMAT format = detectFormat(path);
    if (format == FIF_UNKNOWN) return false;
    PictureInput input = fileInput(path);
    if (!jpegPrefixAccepted(format, input)) return false;
    Bitmap bitmap = noBitmap();
    if (FreeImage_FIFSupportsReading(format)) bitmap.reset(input.load(format, FIF_LOAD_NOPIXELS));
    if (!bitmap) {
        logError("image(%s) load failed!", path.c_str());
        return false;
    }
    // A picture that will never be decoded has no size to offer.
    if (!bitmapAllowed(bitmap.get(), path.c_str())) return false;
    return sizeOf(bitmap.get(), format, width, height);
}

bool ImageLoader::readSizeFromMemory(const uint8_t* data, size_t size, int& width, int& height) {
    // This stream serves detection alone; input.load opens its own, so where detection leaves the
    // read position does not matter. An empty stream also turns away null, empty and oversized
    // data.
    MemoryStream stream = openMemory(data, size);
    if (!stream) return false;
    const FREE_IMAGE_FORMAT format = detectFormatInMemory(stream.get(), data, size);
    if (format == FIF_UNKNOWN) return false;
    PictureInput input = memoryInput(data, size);
    if (!jpegPrefixAccepted(format, input)) return false;
    Bitmap bitmap = noBitmap();
    if (FreeImage_FIFSupportsReading(format)) bitmap.reset(input.load(format, FIF_LOAD_NOPIXELS));
    if (!bitmap) {
        logError("image data load failed!");
        return false;
    }
    if (!bitmapAllowed(bitmap.get(), "image data")) return false;
    return sizeOf(bitmap.get(), format, width, height);
}

uint8_t* ImageLoader::load(const std::string& path, int& width, int& height, int& pixelFormat,
                           bool& rowsBottomUp) {
    const FREE_IMAGE_FORMAT format = detectFormat(path);
    if (format == FIF_UNKNOWN) return nullptr;
    PictureInput input = fileInput(path);
    if (!jpegPrefixAccepted(format, input)) return nullptr;
    // For a JPEG the flag turns the pixels upright while decoding, so width and height are read
    // afterwards and are already those of the displayed picture.
    Bitmap bitmap = decodeChecked(format, isExifRotatable(format) ? JPEG_EXIFROTATE : 0, path.c_str(),
                                  [&](int flags) { return input.load(format, flags); });
    if (!bitmap) {
        logError("image(%s) load failed!", path.c_str());
        return nullptr;
    }
    // These are set even when a later step fails; only a non-null result makes them valid.
    width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    if (width == 0 || height == 0) {
        logError("image(%s) size = 0 !", path.c_str());
        return nullptr;
    }
    uint8_t* pixels = copyAs32Bit(bitmap.get());
    if (!pixels) {
        logError("image(%s) load failed!", path.c_str());
        return nullptr;
    }
    reportFormat(pixelFormat, rowsBottomUp);
    return pixels;
}

uint8_t* ImageLoader::loadFromMemory(const uint8_t* data, size_t size, int& width, int& height,
                                     int& pixelFormat, bool& rowsBottomUp) {
    MemoryStream stream = openMemory(data, size);
    if (!stream) return nullptr;
    const FREE_IMAGE_FORMAT format = detectFormatInMemory(stream.get(), data, size);
    if (format == FIF_UNKNOWN) return nullptr;
    PictureInput input = memoryInput(data, size);
    if (!jpegPrefixAccepted(format, input)) return nullptr;
    Bitmap bitmap = decodeChecked(format, format == FIF_JPEG ? JPEG_EXIFROTATE : 0, "image data",
                                  [&](int flags) { return input.load(format, flags); });
    if (!bitmap) {
        logError("image load from memory failed!");
        return nullptr;
    }
    width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    if (width == 0 || height == 0) {
        logError("image size = 0 !");
        return nullptr;
    }
    uint8_t* pixels = copyAs32Bit(bitmap.get());
    if (!pixels) {
        logError("image load from memory failed!");
        return nullptr;
    }
    reportFormat(pixelFormat, rowsBottomUp);
    return pixels;
}

// Width and height are not returned: a non-null result is always targetWidth by targetHeight.
uint8_t* ImageLoader::loadScaled(const std::string& path, int& pixelFormat, int targetWidth, int targetHeight,
                                 bool& rowsBottomUp) {
    const FREE_IMAGE_FORMAT format = detectFormat(path);
    // Turned away before decoding: a target of 0 by 0 would make the scale 0 and the spans below 0
    // / 0.
    if (format == FIF_UNKNOWN || targetWidth <= 0 || targetHeight <= 0) return nullptr;
    PictureInput input = fileInput(path);
    if (!jpegPrefixAccepted(format, input)) return nullptr;
    Bitmap bitmap = decodeChecked(format, format == FIF_JPEG ? JPEG_EXIFROTATE : 0, path.c_str(),
                                  [&](int flags) { return input.load(format, flags); });
    if (!bitmap) {
        logError("image(%s) load failed!", path.c_str());
        return nullptr;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    if (width == 0 || height == 0) {
        logError("image(%s) size = 0 !", path.c_str());
        return nullptr;
    }
    if (width != targetWidth || height != targetHeight) {
        // The larger ratio fills the target and crops the excess evenly on both sides, without
        // distortion. For 4000 x 2000 to 500 x 500 the ratios are 0.125 and 0.25; 500 / 0.25 gives
        // spans of 2000, so columns 1000 to 3000 and the full height are kept.
        const float scale =
            std::max(static_cast<float>(targetWidth) / width, static_cast<float>(targetHeight) / height);
        const float spanX = targetWidth / scale;
        const float spanY = targetHeight / scale;
        const int left = static_cast<int>((width - spanX) / 2);
        const int right = static_cast<int>((width + spanX) / 2);
        const int top = static_cast<int>((height - spanY) / 2);
        const int bottom = static_cast<int>((height + spanY) / 2);
        Bitmap scaled(FreeImage_RescaleRect(bitmap.get(), targetWidth, targetHeight, left, top, right, bottom,
                                            FILTER_CATMULLROM, 0),
                      FreeImage_Unload);
        if (!scaled) {
            logError("image(%s) load failed!", path.c_str());
            return nullptr;
        }
        // Unloads the full-size bitmap, so it is gone before the pixel copy is made.
        bitmap = std::move(scaled);
    }
    uint8_t* pixels = copyAs32Bit(bitmap.get());
    if (!pixels) {
        logError("image(%s) load failed!", path.c_str());
        return nullptr;
    }
    reportFormat(pixelFormat, rowsBottomUp);
    return pixels;
}

bool ImageLoader::savePng(const uint8_t* pixels, int width, int height, int pitch, const std::string& path) {
    // The pitch may exceed the row for padding but must not fall short of it, or the conversion
    // would read past the row.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4) return false;
    // TRUE takes the first row as the top one, unlike the bottom-up rows that load returns.
    // FreeImage copies the pixels, so the swap below leaves the caller's buffer as it was.
    Bitmap bitmap(FreeImage_ConvertFromRawBits(const_cast<BYTE*>(pixels), width, height, pitch, 32, 0xFF0000,
                                               0x00FF00, 0x0000FF, TRUE),
                  FreeImage_Unload);
    if (!bitmap) return false;
    const unsigned rowBytes = FreeImage_GetLine(bitmap.get());
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        // The masks above put red in the third byte on a little-endian machine, so RGBA input
        // needs its first and third bytes exchanged: 1, 2, 3, 4 becomes 3, 2, 1, 4.
        for (unsigned x = 0; x + 3 < rowBytes; x += 4) std::swap(row[x], row[x + 2]);
    }
    return FreeImage_Save(FIF_PNG, bitmap.get(), path.c_str(), 0) != FALSE;
}

}  // namespace KYVideoEngine::Core
