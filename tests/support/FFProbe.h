#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kytest {

// What the ffprobe program reads from a media file (its streams with their
// frames counted, and the container), through one fixed command line.
class FFProbe {
public:
    struct Stream {
        std::string codecType;  // "video" or "audio"
        std::string codecName;
        std::string profile;
        std::string pixelFormat;
        std::string sampleFormat;
        std::string frameRate;  // r_frame_rate, "25/1"
        int width = 0;
        int height = 0;
        int sampleRate = 0;
        int channels = 0;
        int64_t frames = -1;  // decoded frames counted by ffprobe
        double duration = 0;
        double startTime = 0;
    };

    explicit FFProbe(const std::string& path);

    // Whether ffprobe read the file.
    bool ok() const { return mOk; }
    const std::string& formatName() const { return mFormatName; }
    // The container's duration and start time, in seconds.
    double duration() const { return mDuration; }
    double startTime() const { return mStartTime; }
    const std::vector<Stream>& streams() const { return mStreams; }
    // The first stream of the type, or null.
    const Stream* first(const std::string& codecType) const;

private:
    bool mOk = false;
    std::string mFormatName;
    double mDuration = 0;
    double mStartTime = 0;
    std::vector<Stream> mStreams;
};

}  // namespace kytest
