#pragma once

#include <string>
#include <vector>

struct AVFrame;

namespace kytest {

// Sound as interleaved float samples of a known channel count: what the
// ffmpeg program decodes from a file, or what decoded frames hold.
struct InterleavedAudio {
    int channels = 0;
    std::vector<float> samples;

    // The samples per channel.
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float at(size_t frame, int channel) const { return samples[frame * channels + channel]; }

    // "ffmpeg -i <path> -map 0:a:0 -f f32le": the first audio stream of the
    // file as the ffmpeg program decodes it, in its own channel count.
    // Empty when ffmpeg fails.
    static InterleavedAudio fromFFmpeg(const std::string& path, int channels);
    // Appends a decoded frame of any packed or planar sample format,
    // converted as FFmpeg converts to float (integers over their full
    // scale).
    void append(const AVFrame* frame);
};

// The largest difference between count samples per channel of ours from
// its frame ourStart and of theirs from theirStart, over the channels both
// have; a large value when either holds too few.
float largestDifference(const InterleavedAudio& ours, size_t ourStart, const InterleavedAudio& theirs,
                        size_t theirStart, size_t count);

}  // namespace kytest
