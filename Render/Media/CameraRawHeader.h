#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// Whether a file's first bytes are those of a camera raw picture: a TIFF
// header (most makers' raw files and DNG) or a maker's own (Olympus,
// Panasonic, Canon CRW and CR3, Minolta, Fujifilm, Sigma). FreeImage reads
// raw pictures through LibRaw, which also names a headerless picture of a
// few old cameras by the file's exact size alone, whatever its bytes: so
// 300 KiB of noise would be a 640 x 480 still. Only a file that says it is
// a raw picture is taken for one.
class CameraRawHeader {
public:
    static bool present(const uint8_t* data, size_t size);
    // False for a file that cannot be read.
    static bool inFile(const std::string& path);
};

}  // namespace KYVideoEngine::Core
