/*
 * Runs work handed over by other threads on one worker that owns the GL context, with one mutex
 * and one condition variable carrying start, work, done and quit, so each wait tests its own flag.
 */
#include "bench/editor_bench/HeadlessGLThread.h"

#include <cstdlib>
#include <exception>

#include "Render/GL/HiddenGLContext.h"

namespace kybench {

HeadlessGLThread::HeadlessGLThread() : mThread([this] { loop(); }) {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mStarted; });
}

HeadlessGLThread::~HeadlessGLThread() {
    {
        std::lock_guard lock(mMutex);
        mQuit = true;
    }
    mChanged.notify_all();
    mThread.join();
}

void HeadlessGLThread::run(const std::function<void()>& work) {
    std::unique_lock lock(mMutex);
    mWork = work;
    // Cleared under the lock the worker needs to take the work, so a flag left by the run before
    // cannot end this wait early.
    mDone = false;
    mChanged.notify_all();
    mChanged.wait(lock, [this] { return mDone; });
}

void HeadlessGLThread::loop() {
    // Set before the context is made; the last argument 0 keeps a value already in the
    // environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    KYVideoEngine::Core::HiddenGLContext* context = nullptr;
    try {
        context = KYVideoEngine::Core::HiddenGLContext::create();
    } catch (const std::exception&) {
        context = nullptr;
    }
    std::unique_lock lock(mMutex);
    mReady = context != nullptr;
    mStarted = true;
    mChanged.notify_all();
    for (;;) {
        mChanged.wait(lock, [this] { return mQuit || mWork; });
        if (mQuit) break;
        std::function<void()> work = std::move(mWork);
        mWork = nullptr;
        lock.unlock();
        work();
        lock.lock();
        mDone = true;
        mChanged.notify_all();
    }
    lock.unlock();
    if (context) KYVideoEngine::Core::HiddenGLContext::destroy(context);
}

}  // namespace kybench
