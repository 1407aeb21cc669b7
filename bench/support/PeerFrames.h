#pragma once

#include <filesystem>
#include <string>

namespace kybench {

// The input that ffmpeg peers of the GL benchmarks read: frames of the
// moving picture (MovingPicture) as raw RGBA, in a folder of the run's own
// that goes when the program ends.

// The folder, made on first use.
const std::filesystem::path& peerFolder();

// A file of count frames of width x height, 5000 pixel changes apart, made
// once per size and count; empty when it could not be written.
std::string peerFrames(int width, int height, int count);

// The input options for ffmpeg: the file as rawvideo RGBA of the size, read
// loops times over.
std::string rawVideoInput(const std::string& file, int width, int height, int loops);

}  // namespace kybench
