// The render lock held for a whole frame against another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Render/Core/Semaphore.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

// While it draws, a second thread asks for the root's render lock.
class LockProbingLayer : public RenderAVLayer {
public:
    explicit LockProbingLayer(RenderComp* parent) : RenderAVLayer(parent) {}

    void draw(GLTexture input, const TimeUnit& time) override {
        if (!prober.joinable()) {
            Semaphore* lock = rootManager()->renderLock();
            prober = std::thread([this, lock] {
                lock->wait();
                acquired = true;
                lock->signal(1);
            });
            // Time for the prober to reach the lock; it must not get it.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            acquiredWhileDrawing = acquired.load();
        }
        RenderAVLayer::draw(input, time);
    }

    std::thread prober;
    std::atomic<bool> acquired{false};
    bool acquiredWhileDrawing = true;
};

TEST(RenderLockThreads, AnotherThreadWaitsUntilTheFrameEnds) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::DrawTestRoot t(16, 16);
    t.solid("red", 16, 16, kytest::Rgba{255, 0, 0, 255});
    auto* layer = new LockProbingLayer(&t.root());
    t.place(layer);
    layer->setSourceKey("red", true);
    t.renderFrame();
    ASSERT_TRUE(layer->prober.joinable());
    layer->prober.join();
    EXPECT_FALSE(layer->acquiredWhileDrawing);
    EXPECT_TRUE(layer->acquired.load());
    EXPECT_TRUE(kytest::rgbaNear(t.pixel(8, 8), {255, 0, 0, 255}));
}

}  // namespace
