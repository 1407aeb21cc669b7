/*
 * Installs itself as the log sink for its lifetime and stores the lines it receives under a mutex,
 * so threads may log while a test reads.
 */
#include "tests/support/LogCapture.h"

#include "Render/log/corelog.h"

namespace kytest {

LogCapture::LogCapture() : LogCapture(&KYVideoEngine::Core::setLogSink) {}

// The setter returns the sink it replaces, which the destructor puts back; nested captures must
// therefore end in reverse order.
LogCapture::LogCapture(SinkSetter setter) : mSetter(setter), mPrevious(setter(this)) {}

LogCapture::~LogCapture() {
    mSetter(mPrevious);
}

void LogCapture::write(std::string_view line) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.emplace_back(line);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

size_t LogCapture::count(std::string_view text) const {
    std::lock_guard<std::mutex> lock(mMutex);
    size_t n = 0;
    for (const auto& line : mLines) {
        // Counts lines, not occurrences: a line with the text twice adds one.
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

}  // namespace kytest
