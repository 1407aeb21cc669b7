// The draw lock that the edit manager hands its host: held on another
// thread, it keeps draw waiting until it is given back; it stays binary.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Render/Core/Semaphore.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;

namespace {

KYZUOptions projectOptions() {
    KYZUOptions options(32, 18, 25);
    options.setEnableAudio(false);
    return options;
}

void waitFor(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(EditDrawLockThreads, AHostHoldingTheDrawLockKeepsDrawWaiting) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    const uint32_t target = kytest::createSolidTexture(32, 18, {255, 0, 0, 255});
    {
        KYZUEditManager manager(projectOptions(), false, target, -1);
        manager.draw();
        for (int round = 0; round < 2; ++round) {
            std::atomic<bool> held{false};
            std::atomic<bool> released{false};
            std::thread host([&] {
                manager.waitDrawLock();
                held = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                released = true;
                manager.signalDrawLock();
            });
            waitFor(held);
            manager.draw();
            EXPECT_TRUE(released.load()) << "round " << round;
            host.join();
            if (round == 0) {
                // An extra signal is refused: the next holder still keeps
                // draw out.
                kytest::LogCapture log;
                manager.signalDrawLock();
                EXPECT_EQ(log.count("signalDrawLock without waitDrawLock ignored"), 1u);
            }
        }
        EXPECT_TRUE(manager.internal()->drawSemaphore()->tryWait());
        EXPECT_FALSE(manager.internal()->drawSemaphore()->tryWait());
        manager.signalDrawLock();
    }
    kytest::deleteTexture(target);
}
