#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kytest {

// Decodes the first video stream of a file into RGBA pictures with FFmpeg's
// libraries directly, independent of the engine's readers.
class FFTestDecoder {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        double seconds = 0;         // presentation time
        std::string decodedFormat;  // pixel format the decoder produced
        std::vector<uint8_t> rgba;  // tight rows, the top row first
        // The decoded samples of an 8-bit 4:2:0 picture as they came: tight
        // Y rows, then Cb rows, then Cr rows (empty for other formats).
        std::vector<uint8_t> planes;

        const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    };

    // decoderName empty: FFmpeg's default decoder for the stream's codec.
    // An empty result when the file or the decoder cannot be opened.
    static std::vector<Picture> decodeVideo(const std::string& path, const std::string& decoderName = {});
};

}  // namespace kytest
