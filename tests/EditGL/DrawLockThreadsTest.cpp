// The draw lock that the edit manager hands its host: held on another
// thread, it keeps draw waiting until it is given back; it stays binary;
// the thread that holds it is refused what would wait for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Render/Core/Semaphore.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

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

// The thread that holds the draw lock asks for a draw, an export and the
// lock again: each returns at once with an error line naming the rule,
// instead of waiting for itself. A watchdog gives the lock back after a
// while, so that a call that waits ends and is seen to have waited.
TEST(EditDrawLockThreads, TheHoldersOwnDrawExportAndSecondWaitReturnAtOnceWithTheRule) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    const uint32_t target = kytest::createSolidTexture(32, 18, {255, 0, 0, 255});
    const kytest::TempDir folder;
    {
        KYZUEditManager manager(projectOptions(), false, target, -1);
        manager.setDuration(0.2);
        manager.draw();
        const std::string movie = folder.file("movie.mp4");
        const struct {
            const char* call;
            std::function<void()> ask;
        } cases[] = {
            {"draw", [&] { manager.draw(); }},
            {"exportVideo", [&] { EXPECT_FALSE(manager.exportVideo(movie, 0.25f)); }},
            {"waitDrawLock", [&] { manager.waitDrawLock(); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.call);
            kytest::LogCapture log;
            manager.waitDrawLock();
            std::atomic<bool> returned{false};
            std::atomic<bool> waited{false};
            std::thread watchdog([&] {
                for (int i = 0; i < 3000 && !returned.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (returned.load()) return;
                waited = true;
                manager.signalDrawLock();
            });
            c.ask();
            returned = true;
            watchdog.join();
            EXPECT_FALSE(waited.load()) << "it waited for the lock its own thread holds";
            EXPECT_EQ(log.count(std::string("KYZUEditManager: ") + c.call +
                                " refused: this thread holds the draw lock"),
                      1u);
            if (!waited.load()) manager.signalDrawLock();
        }
        EXPECT_EQ(manager.lastExportError(), KYZUExportErrorDrawLockHeld);
        EXPECT_FALSE(std::filesystem::exists(movie)) << "nothing was written";
        // Given back, the lock is free and the thread draws and exports.
        EXPECT_TRUE(manager.internal()->drawSemaphore()->tryWait());
        manager.internal()->drawSemaphore()->signal(1);
        EXPECT_TRUE(manager.exportVideo(movie, 0.25f));
    }
    kytest::deleteTexture(target);
}
