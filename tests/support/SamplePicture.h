#pragma once

#include <cstdint>
#include <vector>

namespace kytest {

// A photo-like still made in code, the same bytes on every machine: a
// landscape of sky, sun, mountains, hills and a lake, with fine grain.
// Scene 0 is a clear day; scene 1 the same valley at sunset, which the
// preset pictures of the asset library use as a transition's second
// picture.
struct SamplePicture {
    int width = 0;
    int height = 0;
    // RGBA, the top row first, opaque.
    std::vector<uint8_t> rgba;
};

SamplePicture samplePicture(int width, int height, int scene = 0);

}  // namespace kytest
