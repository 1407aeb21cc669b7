#pragma once

#include <string>

namespace KYVideoEngine::Core {

class TextImage;

// Writes the image as PNG when the path's extension is "png" in any letter
// case, else as JPEG (without alpha: the pixels go to 24 bits first).
// Whether the file was written.
bool saveTextImage(const TextImage& image, const std::string& path);

}  // namespace KYVideoEngine::Core
