/*
 * Sets the process's soft file size limit for the object's lifetime, then restores it.
 */
#include "tests/support/FileSizeLimit.h"

#include <algorithm>
#include <csignal>

namespace kytest {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &mBefore);
    mSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mBefore;
    // The hard limit stays, so the soft one can rise again.
    limit.rlim_cur = std::min(bytes, mBefore.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &mBefore);
    std::signal(SIGXFSZ, mSignal);
}

}  // namespace kytest
