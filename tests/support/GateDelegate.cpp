/*
 * Holds threads other than the one that constructed the object inside prepareItem() until the gate
 * opens. One mutex guards the counters and the flag, and one condition variable signals both a
 * thread's arrival and the opening.
 */
#include "tests/support/GateDelegate.h"

namespace kytest {

bool GateDelegate::prepareItem(std::string& /*path*/, double /*offset*/) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (std::this_thread::get_id() != mOwner) {
        ++mPoolEntries;
        mChanged.notify_all();
        // Waiting gives up the mutex, so waitForPoolEntry() and open() can take it meanwhile. The
        // flag is never reset, so later arrivals pass.
        mChanged.wait(lock, [this] { return mOpen; });
    }
    return true;
}

void GateDelegate::releaseItem(const std::string& /*path*/) {}

void GateDelegate::close() {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mClosed;
}

bool GateDelegate::waitForPoolEntry(std::chrono::seconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [this] { return mPoolEntries > 0; });
}

void GateDelegate::open() {
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = true;
    mChanged.notify_all();
}

int GateDelegate::closed() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mClosed;
}

}  // namespace kytest
