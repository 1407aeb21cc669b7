#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Render/Media/VideoSequenceDelegate.h"

namespace kytest {

// A video-sequence delegate that holds every other thread that opens a
// sequence item until open() is called; the thread that made it passes at
// once. Lets a test catch a pool thread in the middle of a decode.
class GateDelegate : public KYVideoEngine::Core::VideoSequenceDelegate {
public:
    bool prepareItem(std::string& path, double offset) override;
    void releaseItem(const std::string& path) override;
    void close() override;

    // Whether another thread reached the gate within the time.
    bool waitForPoolEntry(std::chrono::seconds timeout = std::chrono::seconds(20));
    void open();
    // How often a provider that used the delegate went.
    int closed();

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::thread::id mOwner = std::this_thread::get_id();
    int mPoolEntries = 0;
    int mClosed = 0;
    bool mOpen = false;
};

}  // namespace kytest
