#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KYVideoEngine::Core {

// What a JPEG stream carries before its first scan, checked before the
// decoder sees it. libjpeg keeps the segments there in a list that it walks
// to its end for every segment it adds, so a file of a hundred thousand
// empty segments takes minutes; and the image library reads Exif blocks
// without checking their offsets against the block, so an Exif directory
// that claims more entries than the block holds makes it read far outside.
// Markers are found the way libjpeg finds them: bytes other than 0xFF are
// skipped, so are fill bytes.
class JpegPrefixCheck {
public:
    // Real pictures carry a few dozen segments before their picture.
    static constexpr int kMaxSegments = 1000;
    using Range = std::pair<size_t, size_t>;  // offset, length

    static JpegPrefixCheck ofMemory(const uint8_t* data, size_t size);
    // A file that can't be read is no JPEG here: the decoder reports it.
    static JpegPrefixCheck ofFile(const std::string& path);

    // Starts with the start-of-image marker.
    bool isJpeg() const { return mJpeg; }
    bool hasTooManySegments() const { return mTooManySegments; }
    // The whole segments (marker included) of Exif blocks whose structure
    // does not fit inside them.
    const std::vector<Range>& malformedExif() const { return mMalformedExif; }

    // The bytes with the given segments left out.
    static std::string without(const uint8_t* data, size_t size, const std::vector<Range>& segments);

    // Whether a TIFF structure (an Exif block after its "Exif\0\0" header)
    // keeps inside its size bytes: its header, every directory reached from
    // the first one (the chain of next directories and the Exif, GPS and
    // interoperability directories), each entry's type and the values that
    // live outside their entry. Directories are visited once each.
    static bool exifStructureFits(const uint8_t* tiff, size_t size);

private:
    template <class Bytes>
    void scan(Bytes& bytes);

    bool mJpeg = false;
    bool mTooManySegments = false;
    std::vector<Range> mMalformedExif;
};

}  // namespace KYVideoEngine::Core
