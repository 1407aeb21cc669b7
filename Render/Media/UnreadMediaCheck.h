#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// Pictures that users bring but that no reader of the engine reads: HEIC
// (HEIF) stills, which neither FreeImage nor this FFmpeg opens, and animated
// WebP, whose first frame FreeImage would show as a still. Told apart by
// their first bytes, whatever the file's name.
class UnreadMediaCheck {
public:
    // The kind named in the log line ("a HEIC still image", "an animated
    // WebP"), or null for any other file.
    static const char* kindOf(const std::string& path);
    static const char* kindOfBytes(const uint8_t* data, size_t size);

    // True, with one warning naming the file and its kind, for a file of
    // such a kind: the caller then refuses it without trying its readers.
    static bool refuses(const std::string& path);
};

}  // namespace KYVideoEngine::Core
