// The template managers' entry points that take the render lock, called from
// the thread that is rendering a frame: refused with an error, never a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "Render/Core/Semaphore.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/StickerManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// Runs the test's hook once, on the rendering thread inside the frame.
class HookLayer : public RenderAVLayer {
public:
    explicit HookLayer(RenderComp* parent) : RenderAVLayer(parent) {}

    void draw(GLTexture input, const TimeUnit& time) override {
        if (hook && !ran) {
            ran = true;
            hook();
        }
        RenderAVLayer::draw(input, time);
    }

    std::function<void()> hook;
    bool ran = false;
};

// Frees a frame stuck on the render lock after a generous time, so that a
// deadlock fails the test instead of hanging it.
class LockWatchdog {
public:
    explicit LockWatchdog(Semaphore* lock) : mThread([this, lock] { run(lock); }) {}
    ~LockWatchdog() { disarm(); }
    LockWatchdog(const LockWatchdog&) = delete;
    LockWatchdog& operator=(const LockWatchdog&) = delete;

    // True when the lock had to be forced.
    bool disarm() {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mDone = true;
        }
        mWake.notify_all();
        if (mThread.joinable()) mThread.join();
        return mFired;
    }

private:
    void run(Semaphore* lock) {
        std::unique_lock<std::mutex> guard(mMutex);
        if (mWake.wait_for(guard, std::chrono::seconds(30), [this] { return mDone; })) return;
        mFired = true;
        while (!mWake.wait_for(guard, std::chrono::milliseconds(100), [this] { return mDone; }))
            lock->signal(1);
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    bool mFired = false;
    std::thread mThread;
};

TEST(TemplateRenderLockThreads, CallsFromTheRenderingThreadAreRefusedAndOtherThreadsWaitForTheFrame) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::DrawTestRoot draw(32, 32);
    RenderManager& root = draw.root();
    draw.solid("red", 32, 32, kytest::Rgba{255, 0, 0, 255});
    auto* layer = new HookLayer(&root);
    draw.place(layer);
    layer->setSourceKey("red", true);
    CameraTemplateManager cameras(&root);
    StickerManager stickers(&root);

    bool renderingInside = false;
    bool builtInside = true;
    std::thread other;
    bool otherSawRendering = true;
    layer->hook = [&] {
        renderingInside = root.isRenderingOnThisThread();
        cameras.enableFaceTouch();
        builtInside = cameras.faceTouchLayer() != nullptr;
        EXPECT_EQ(stickers.stickerAt(1, 1), "");
        // Another thread is no rendering thread: it waits for the frame.
        other = std::thread([&] {
            otherSawRendering = root.isRenderingOnThisThread();
            cameras.enableFaceTouch();
        });
    };

    kytest::LogCapture log;
    LockWatchdog watchdog(root.renderLock());
    draw.renderFrame(0);
    EXPECT_FALSE(watchdog.disarm()) << "the frame deadlocked on the render lock";
    ASSERT_TRUE(layer->ran);
    ASSERT_TRUE(other.joinable());
    other.join();

    EXPECT_TRUE(renderingInside);
    EXPECT_FALSE(root.isRenderingOnThisThread()) << "cleared when the frame ends";
    EXPECT_FALSE(builtInside);
    EXPECT_EQ(log.count("CameraTemplateManager::enableFaceTouch refused"), 1u);
    EXPECT_EQ(log.count("StickerManager::stickerAt refused"), 1u);
    EXPECT_FALSE(otherSawRendering);
    ASSERT_NE(cameras.faceTouchLayer(), nullptr) << "built by the other thread once the frame ended";
    EXPECT_NE(cameras.faceTouchEffect(), nullptr);
}

}  // namespace
