#pragma once

#include <chrono>

extern "C" {
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// Opening and probing a media file take this long at most. A few megabytes
// made for it keep FFmpeg's demuxers resynchronising for minutes; past the
// deadline FFmpeg's reads give up (AVERROR_EXIT) and the open fails as for
// any file that does not open. The deadline lives while the object does,
// on the thread that made it: later reads of the file, and reads on other
// threads, are never cut short.
class FFOpenDeadline {
public:
    static constexpr std::chrono::seconds kLimit{5};

    FFOpenDeadline();
    ~FFOpenDeadline();
    FFOpenDeadline(const FFOpenDeadline&) = delete;
    FFOpenDeadline& operator=(const FFOpenDeadline&) = delete;

    // A format context for avformat_open_input whose reads check the
    // deadline of the thread; null when it can't be made.
    static AVFormatContext* makeContext();

private:
    static int interrupt(void* unused);

    std::chrono::steady_clock::time_point mPrevious;
};

}  // namespace KYVideoEngine::Core
