#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace KYZUVideoEngine::Cutbench {

// The preview's render mutex: one holder at a time, any thread, not
// recursive. The renderer holds it for a whole frame; the project model's
// engine lock holds it around every structural edit.
//
// Some engine work must run on the render thread, where the engine's GL
// objects live (a resize rebuilds the project, the engine is deleted, the
// output texture changes), while the thread that asked holds the lock. The
// holder hands such work over with runHeld: the render thread runs it while
// it waits for the lock in lockForRender, or, when idle, when the wake-up it
// was sent arrives (runHandedWork). The holder waits until the work ran, and
// exclusion holds throughout: the holder is blocked, the render thread is not
// drawing.
class RenderLock {
public:
    void lock();
    bool tryLock();
    void unlock();

    // Render thread: waits for the lock, running handed work meanwhile.
    void lockForRender();
    // Render thread: runs the work handed over so far.
    void runHandedWork();
    // The holder: work runs on the render thread (woken through wake, which
    // queues a call of runHandedWork there); returns once it ran.
    void runHeld(const std::function<void()>& work, const std::function<void()>& wake);

private:
    struct Handed {
        const std::function<void()>* work;
        bool done = false;
    };

    void runHanded(std::unique_lock<std::mutex>& state);

    // Guards mHeld and mHanded.
    std::mutex mStateMutex;
    std::condition_variable mChanged;
    bool mHeld = false;
    std::deque<Handed*> mHanded;
};

}  // namespace KYZUVideoEngine::Cutbench
