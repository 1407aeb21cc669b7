/*
 * Checks that EditManagerLock takes the project model's edit lock once and gives it back once,
 * whether the scope ends normally, by an exception or after a move. StandInCalls records the
 * player's lock, unlock and seek calls, and the tests compare their counts. A second thread then
 * takes the lock to show that it is free. Calls that the holder may not make are seen through the
 * critical messages they log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "editor/model/EditManagerLock.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// Takes and releases the lock on a thread of its own: it returns only once
// the lock is free.
bool lockedOnAnotherThread() {
    // The flag needs no atomic, since join() orders the write before the read. A lock that was
    // never released would make this wait forever instead of returning false; false means there
    // was no player to lock.
    bool gotIt = false;
    std::thread other([&gotIt] {
        EditManagerLock lock;
        gotIt = ProjectModel::instance()->holdsEditManagerLock();
    });
    other.join();
    return gotIt;
}

}  // namespace

using EditManagerLockTest = kytest::ProjectModelFixture;

TEST_F(EditManagerLockTest, EveryPathOutReleasesTheLockOnce) {
    struct Case {
        const char* what;
        bool player;
        bool engine;
    };
    const Case cases[] = {
        {"no player", false, false}, {"no engine yet", true, false}, {"an engine", true, true}};
    for (const Case& c : cases) {
        // The model lets go of the old player before it is destroyed, so it keeps no pointer to a
        // dead one. The call log is cleared after the new player is set up, so only the locks
        // below are counted.
        model().setPlayer(nullptr);
        mPlayer.reset();
        if (c.player) player(c.engine);
        StandInCalls::clear();
        {
            EditManagerLock lock;
            EXPECT_EQ(lock.editManager() != nullptr, c.engine) << c.what;
            EXPECT_EQ(model().holdsEditManagerLock(), c.player) << c.what;
        }
        try {
            // Unwinding runs the lock's destructor, the only release on this path.
            EditManagerLock lock;
            throw std::runtime_error("an edit that fails");
        } catch (const std::runtime_error&) {
        }
        {
            // The moved-from lock must release nothing, and neither may the second unlock(), so
            // this block adds one lock and one unlock.
            EditManagerLock first;
            EditManagerLock moved(std::move(first));
            moved.unlock();
            moved.unlock();
        }
        {
            // The first hold is given up before the second is taken, because a nested lock on the
            // same thread is refused. The assignment then hands the second hold over.
            EditManagerLock assigned;
            assigned.unlock();
            EditManagerLock other;
            assigned = std::move(other);
            EXPECT_EQ(assigned.editManager() != nullptr, c.engine) << c.what;
        }
        // One lock each from the plain, throwing and moved blocks and two from the last make five.
        // Without a player none is taken.
        const int expected = c.player ? 5 : 0;
        EXPECT_EQ(StandInCalls::count("GLVideoPlayer::lockEditManager"), expected) << c.what;
        EXPECT_EQ(StandInCalls::count("GLVideoPlayer::unlockEditManager"), expected) << c.what;
        EXPECT_FALSE(model().holdsEditManagerLock()) << c.what;
        if (mPlayer) {
            // The render mutex itself is free again.
            ASSERT_TRUE(mPlayer->renderer()->tryLock()) << c.what;
            mPlayer->renderer()->unlock();
        }
        EXPECT_EQ(lockedOnAnotherThread(), c.player) << c.what;
    }
}

TEST_F(EditManagerLockTest, TheHoldersSeeksResizesAndNestedLocksAreSkippedWithAnErrorLine) {
    player(true);
    addContent(4.0);
    kytest::QtMessages messages;
    {
        EditManagerLock lock;
        // Each refused call logs one critical line: the seek makes 1, the refresh and the resize
        // 3, the nested lock 4.
        model().seekToFrame(40);
        EXPECT_EQ(messages.count(QtCriticalMsg), 1);
        model().refreshCurrentFrame();
        model().setEditSize(QSize(1080, 1920));
        EXPECT_EQ(messages.count(QtCriticalMsg), 3);
        {
            EditManagerLock nested;
            EXPECT_EQ(nested.editManager(), nullptr);
        }
        EXPECT_EQ(messages.count(QtCriticalMsg), 4);
        // The nested release kept the outer hold.
        EXPECT_TRUE(model().holdsEditManagerLock());
        EXPECT_NE(lock.editManager(), nullptr);
    }
    EXPECT_EQ(StandInCalls::matching("GLVideoPlayerHandler::seek").size(), 0);
    EXPECT_EQ(StandInCalls::count("GLVideoPlayer::lockEditManager"), 1);
    EXPECT_EQ(StandInCalls::count("GLVideoPlayer::unlockEditManager"), 1);
    // The refused resize leaves the width alone, which would otherwise be 1080. The refused seek
    // still stores frame 40, and the refresh after the lock shows it.
    EXPECT_EQ(model().editWidth(), 1920);
    EXPECT_EQ(model().currentFrame(), 40);

    // Outside the lock the stored frame is shown.
    model().refreshCurrentFrame();
    EXPECT_EQ(StandInCalls::count("GLVideoPlayerHandler::seek(40)"), 1);
    EXPECT_EQ(mPlayer->currentEditManager()->currentFrame(), 40);
}

TEST_F(EditManagerLockTest, AnUnlockWithoutALockReleasesNothing) {
    player(true);
    kytest::QtMessages messages;
    // The mutex is taken directly on the renderer, so the model does not count itself as holder
    // and must refuse to unlock. It has to be released the same way before the other thread tries
    // the lock.
    mPlayer->renderer()->lock();
    model().unlockEditManager();
    EXPECT_EQ(messages.count(QtCriticalMsg), 1);
    EXPECT_EQ(StandInCalls::count("GLVideoPlayer::unlockEditManager"), 0);
    // The mutex someone else took stays taken.
    EXPECT_FALSE(mPlayer->renderer()->tryLock());
    mPlayer->renderer()->unlock();
    EXPECT_TRUE(lockedOnAnotherThread());
}
