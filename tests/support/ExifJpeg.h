#pragma once

#include <string>

namespace kytest {

// The JPEG file bytes with an APP1 Exif segment that holds only the
// orientation tag (0x0112) spliced in after the start-of-image marker.
// Empty when the bytes do not start like a JPEG.
std::string withExifOrientation(const std::string& jpeg, int orientation);

}  // namespace kytest
