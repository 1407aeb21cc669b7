#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace KYVideoEngine::Core {
class HiddenGLContext;
}

namespace kybench {

// A thread of its own with a headless EGL context current on it (Mesa's
// software rasteriser), for engine work beside a process whose other
// threads draw through GLX: a thread keeps one window-system binding.
// run hands it work and waits until it is done.
class HeadlessGLThread {
public:
    HeadlessGLThread();
    ~HeadlessGLThread();
    HeadlessGLThread(const HeadlessGLThread&) = delete;
    HeadlessGLThread& operator=(const HeadlessGLThread&) = delete;

    // False when no context could be made.
    bool ready() const { return mReady; }
    void run(const std::function<void()>& work);

private:
    void loop();

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::function<void()> mWork;
    bool mStarted = false;
    bool mReady = false;
    bool mDone = false;
    bool mQuit = false;
    std::thread mThread;
};

}  // namespace kybench
