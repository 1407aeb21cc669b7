#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Render/log/LogSink.h"

namespace kytest {

// Collects the engine's log lines while it lives, instead of standard error.
// Lines are kept whole, line feed included. Another line destination with the
// same form of setter can be captured by passing its setter.
class LogCapture : public KYVideoEngine::Core::LogSink {
public:
    using SinkSetter = KYVideoEngine::Core::LogSink* (*)(KYVideoEngine::Core::LogSink*);

    LogCapture();
    explicit LogCapture(SinkSetter setter);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(std::string_view line) override;

    std::vector<std::string> lines() const;
    // Lines that contain the text.
    size_t count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear();

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    SinkSetter mSetter;
    KYVideoEngine::Core::LogSink* mPrevious;
};

}  // namespace kytest
