#pragma once

#include <sys/resource.h>

namespace kytest {

// While it lives, no file of the process grows past the bytes given: a
// write beyond fails (EFBIG) instead of ending the process (SIGXFSZ is
// ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mBefore{};
    void (*mSignal)(int) = nullptr;
};

}  // namespace kytest
