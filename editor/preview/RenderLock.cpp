/*
 * Builds the render mutex from a flag and a queue, both guarded by a short-lived state mutex, with
 * one condition variable for every change. Because the flag is not tied to a thread, the render
 * thread can run a holder's work while the lock stays held.
 */
#include "editor/preview/RenderLock.h"

namespace KYZUVideoEngine::Cutbench {

void RenderLock::lock() {
    std::unique_lock<std::mutex> state(mStateMutex);
    mChanged.wait(state, [this] { return !mHeld; });
    mHeld = true;
}

bool RenderLock::tryLock() {
    std::lock_guard<std::mutex> state(mStateMutex);
    if (mHeld) return false;
    mHeld = true;
    return true;
}

void RenderLock::unlock() {
    // Told under the state mutex: whoever takes it next, on any thread, sees
    // everything the holder did, the telling included.
    std::lock_guard<std::mutex> state(mStateMutex);
    mHeld = false;
    mChanged.notify_all();
}

void RenderLock::lockForRender() {
    std::unique_lock<std::mutex> state(mStateMutex);
    for (;;) {
        // Handed work goes first: its holder is blocked until it ran, so waiting for the flag
        // alone would deadlock.
        runHanded(state);
        if (!mHeld) {
            mHeld = true;
            return;
        }
        mChanged.wait(state, [this] { return !mHeld || !mHanded.empty(); });
    }
}

void RenderLock::runHandedWork() {
    std::unique_lock<std::mutex> state(mStateMutex);
    runHanded(state);
}

void RenderLock::runHeld(const std::function<void()>& work, const std::function<void()>& wake) {
    // Lives on this stack frame; the queue's pointer stays valid because the wait below ends only
    // once done is set.
    Handed handed{&work};
    {
        std::lock_guard<std::mutex> state(mStateMutex);
        mHanded.push_back(&handed);
        mChanged.notify_all();
    }
    wake();
    std::unique_lock<std::mutex> state(mStateMutex);
    mChanged.wait(state, [&handed] { return handed.done; });
}

void RenderLock::runHanded(std::unique_lock<std::mutex>& state) {
    while (!mHanded.empty()) {
        Handed* handed = mHanded.front();
        mHanded.pop_front();
        // Released while the work runs, so that other threads can still queue work or try the lock
        // meanwhile.
        state.unlock();
        (*handed->work)();
        state.lock();
        handed->done = true;
        mChanged.notify_all();
    }
}

}  // namespace KYZUVideoEngine::Cutbench
