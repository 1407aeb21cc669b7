#pragma once

#include <string>
#include <vector>

namespace kytest {

// Decodes the first audio stream of a file into mono float samples (the
// channels mixed down) with FFmpeg's libraries directly, independent of the
// engine's readers.
struct FFTestAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    // Empty samples when the file, its audio stream or the decoder cannot
    // be opened.
    static FFTestAudio decode(const std::string& path);
};

}  // namespace kytest
