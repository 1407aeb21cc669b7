// The audio engine's threads: cooperative stopping (a thread is never
// killed), priorities, the current thread, and the time-slice thread's
// serving order and client removal. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Render/Audio/SpinLock.h"
#include "Render/Audio/Thread.h"
#include "Render/Audio/TimeSliceThread.h"
#include "Render/Audio/WaitEvent.h"

using namespace KYVideoEngine::Audio;
using namespace std::chrono_literals;

namespace {

// A thread whose body is a function of the test's.
class BodyThread : public Thread {
public:
    explicit BodyThread(std::function<void(BodyThread&)> body) : Thread("test"), mBody(std::move(body)) {}
    // Stops here and not in a base destructor because run() uses mBody, which is destroyed as soon
    // as this body returns. Whatever a test's lambda captures by reference has to be declared
    // before its BodyThread: locals die in reverse order, so the captures then outlive this wait.
    ~BodyThread() override { stop(-1); }
    void run() override { mBody(*this); }

private:
    std::function<void(BodyThread&)> mBody;
};

// A client that notes its calls and answers what it is told.
class NotingClient : public TimeSliceClient {
public:
    // order and orderLock are borrowed and must outlive the client. The answer goes back unchanged
    // from each slice: in these tests -1 gets the client dropped, and 0 or more is the delay in
    // milliseconds until it is due again.
    NotingClient(std::string name, std::vector<std::string>* order, std::mutex* orderLock, int answer)
        : mName(std::move(name)), mOrder(order), mOrderLock(orderLock), mAnswer(answer) {}

    // The order of the steps matters to the tests: the name is in the list before mCalls rises,
    // and mSliceEnded is set after the sleep. A test that sees mCalls at 1 and mSliceEnded still
    // false has therefore caught the first slice in progress.
    int runTimeSlice() override {
        {
            std::lock_guard<std::mutex> lock(*mOrderLock);
            mOrder->push_back(mName);
        }
        ++mCalls;
        // Sleeps with the order lock released, so a long slice does not block a test reading the
        // list.
        if (mSliceMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(mSliceMs));
        mSliceEnded = true;
        return mAnswer;
    }

    std::atomic<int> mCalls{0};
    // Stays true once set, so it tells of the end of the first slice and says nothing about later
    // ones.
    std::atomic<bool> mSliceEnded{false};
    // Not atomic, so it has to be set before the client is handed to a running thread.
    int mSliceMs = 0;

private:
    std::string mName;
    std::vector<std::string>* mOrder;
    std::mutex* mOrderLock;
    int mAnswer;
};

// Polls about once a millisecond. The condition is tested before the clock, so it gets at least
// one try even with a limit of 0, and one that comes true during the last sleep still counts.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(AudioThread, StoppingANeverStartedThreadSucceeds) {
    BodyThread thread([](BodyThread&) {});
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.stop(100));
    EXPECT_TRUE(thread.waitForExit(-1));
    EXPECT_EQ(thread.threadId(), 0u);
}

TEST(AudioThread, AStopThatTimesOutLeavesTheThreadToEndByItself) {
    std::atomic<bool> ended{false};
    BodyThread thread([&](BodyThread&) {
        // Deaf to the exit request for 200 ms.
        const auto until = std::chrono::steady_clock::now() + 200ms;
        while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        ended = true;
    });
    thread.start();
    // A limit of 0 leaves the request and returns without waiting. The checks up to the wait below
    // rely on running within the body's 200 ms.
    EXPECT_FALSE(thread.stop(0));
    EXPECT_TRUE(thread.exitRequested());
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(ended.load());
    EXPECT_TRUE(thread.waitForExit(5000));
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.stop(0));
}

TEST(AudioThread, StartOnARunningThreadOnlyClearsTheExitRequest) {
    // Holds the body away from its exit check while the request is made and withdrawn below;
    // otherwise it could see the request and end early.
    WaitEvent release;
    std::atomic<int> runs{0};
    BodyThread thread([&](BodyThread& self) {
        ++runs;
        release.wait(5000);
        while (!self.exitRequested()) self.wait(5);
    });
    thread.start();
    ASSERT_TRUE(eventually([&] { return thread.threadId() != 0; }));
    const auto id = thread.threadId();
    thread.requestExit();
    // The same id afterwards, and a run count of 1 after the stop, show that no second thread was
    // made.
    thread.start();
    EXPECT_FALSE(thread.exitRequested());
    EXPECT_EQ(thread.threadId(), id);
    release.signal();
    // Several of the body's 5 ms polls fit in here, so a request that had survived start() would
    // have ended it.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(thread.isRunning());
    EXPECT_TRUE(thread.stop(5000));
    EXPECT_EQ(runs.load(), 1);
    // An ended thread starts again.
    thread.start();
    // The first run's wait used up the earlier signal, so the second run needs its own. It may
    // come before the body waits, as the event keeps it.
    release.signal();
    EXPECT_TRUE(thread.stop(5000));
    EXPECT_EQ(runs.load(), 2);
}

TEST(AudioThread, PrioritiesAreStoredWithMinusOneAsNine) {
    BodyThread idle([](BodyThread&) {});
    EXPECT_EQ(idle.priority(), Thread::kDefaultPriority);
    EXPECT_TRUE(idle.setPriority(-1));
    EXPECT_EQ(idle.priority(), 9);

    WaitEvent release;
    // Starts at a value that no call here sets, so a body that did not get this far cannot pass
    // for one that did.
    std::atomic<int> seenInside{-2};
    BodyThread running([&](BodyThread& self) {
        release.wait(5000);
        // From the thread itself the stored value stays.
        self.setPriority(3);
        seenInside = self.priority();
    });
    running.start();
    ASSERT_TRUE(eventually([&] { return running.threadId() != 0; }));
    // From another thread: stored exactly, applied as the system allows.
    running.setPriority(-1);
    EXPECT_EQ(running.priority(), 9);
    // Comes before the signal, so the body finds 2 stored. Its own request for 3 leaves that in
    // place, and 2 is what it notes.
    running.setPriority(2);
    release.signal();
    EXPECT_TRUE(running.stop(5000));
    EXPECT_EQ(seenInside.load(), 2);

    BodyThread started([](BodyThread&) {});
    started.startWithPriority(-1);
    EXPECT_EQ(started.priority(), 9);
    EXPECT_TRUE(started.stop(5000));
}

TEST(AudioThread, TheCurrentThreadKnowsItsExitRequest) {
    // The test's own thread was not started through Thread, so it has no current object and no
    // request.
    EXPECT_EQ(Thread::currentThread(), nullptr);
    EXPECT_FALSE(Thread::currentThreadExitRequested());
    std::atomic<bool> wasCurrent{false};
    std::atomic<bool> sawRequest{false};
    BodyThread thread([&](BodyThread& self) {
        wasCurrent = Thread::currentThread() == &self;
        while (!Thread::currentThreadExitRequested()) self.wait(5);
        sawRequest = true;
    });
    thread.start();
    std::this_thread::sleep_for(10ms);
    thread.requestExit();
    EXPECT_TRUE(thread.waitForExit(-1));
    EXPECT_TRUE(wasCurrent.load());
    EXPECT_TRUE(sawRequest.load());
}

TEST(AudioWaitEvent, AutoResetWakesOnceAndTimesOut) {
    WaitEvent event;
    EXPECT_FALSE(event.wait(0));
    event.signal();
    EXPECT_TRUE(event.wait(0));
    // The wait before this one consumed the signal, so this one runs out its 10 ms. The manual
    // event below stays signalled through two waits until reset() clears it.
    EXPECT_FALSE(event.wait(10));
    WaitEvent manual(true);
    manual.signal();
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(0));
    manual.reset();
    EXPECT_FALSE(manual.wait(0));

    std::thread signaller([&] {
        std::this_thread::sleep_for(20ms);
        event.signal();
    });
    EXPECT_TRUE(event.wait(5000));
    signaller.join();
}

TEST(AudioSpinLock, GuardsACounterAcrossThreads) {
    SpinLock lock;
    // A plain int on purpose: the spin lock alone orders the increments. 4 threads of 2000 make
    // 8000, and a lost update would leave less.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                std::lock_guard<SpinLock> guard(lock);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counter, 8000);
    EXPECT_TRUE(lock.tryLock());
    // Fails although the same thread holds the lock: it is not recursive.
    EXPECT_FALSE(lock.tryLock());
    lock.unlock();
}

class AudioTimeSliceThread : public ::testing::Test {
protected:
    // Returns a copy taken under the lock, so a test can compare it while the clients go on adding
    // names.
    std::vector<std::string> order() {
        std::lock_guard<std::mutex> lock(mOrderLock);
        return mOrder;
    }

    std::vector<std::string> mOrder;
    std::mutex mOrderLock;
};

TEST_F(AudioTimeSliceThread, DueClientsAreServedInListOrder) {
    // The clients are declared before the thread, so they are destroyed after it. An answer of
    // 10000 keeps each from coming due again, which lets the list settle at three names.
    NotingClient a("a", &mOrder, &mOrderLock, 10000);
    NotingClient b("b", &mOrder, &mOrderLock, 10000);
    NotingClient c("c", &mOrder, &mOrderLock, 10000);
    TimeSliceThread thread("slices");
    // All three are listed before the start and are due at once, so list order alone decides who
    // goes first.
    for (NotingClient* client : {&a, &b, &c}) thread.addClient(client, 0);
    thread.start();
    ASSERT_TRUE(eventually([&] { return order().size() == 3; }));
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
    thread.removeAllClients();
    EXPECT_EQ(thread.clientCount(), 0);
}

TEST_F(AudioTimeSliceThread, AClientThatAnswersMinusOneIsDropped) {
    NotingClient once("once", &mOrder, &mOrderLock, -1);
    NotingClient stays("stays", &mOrder, &mOrderLock, 10000);
    TimeSliceThread thread("slices");
    thread.addClient(&once, 0);
    thread.addClient(&stays, 0);
    EXPECT_EQ(thread.clientCount(), 2);
    thread.start();
    ASSERT_TRUE(eventually([&] { return thread.clientCount() == 1; }));
    // With the first client gone, the second moves from index 1 to 0. Indexes outside the list
    // give null.
    EXPECT_EQ(thread.clientAt(0), &stays);
    EXPECT_EQ(thread.clientAt(1), nullptr);
    EXPECT_EQ(thread.clientAt(-1), nullptr);
    // Time for a second call to show up, had the dropped client still been served.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(once.mCalls.load(), 1);
}

TEST_F(AudioTimeSliceThread, AddingAListedClientOnlyMovesItsDueTime) {
    NotingClient client("c", &mOrder, &mOrderLock, 10000);
    TimeSliceThread thread("slices");
    thread.addClient(&client, 60000);
    thread.addClient(&client, 60000);
    EXPECT_EQ(thread.clientCount(), 1);
    thread.start();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(client.mCalls.load(), 0);
    // Now due at once: served although it was listed for a minute ahead.
    thread.addClient(&client, 0);
    EXPECT_EQ(thread.clientCount(), 1);
    ASSERT_TRUE(eventually([&] { return client.mCalls.load() == 1; }));
    thread.removeClient(&client);
    // Removing a client that is no longer listed does nothing.
    thread.removeClient(&client);
    EXPECT_EQ(thread.clientCount(), 0);
}

TEST_F(AudioTimeSliceThread, RemovingAClientDuringItsSliceWaitsForTheSlice) {
    // An answer of 0 makes it due again at once, so a removal that failed to take hold would soon
    // show as further calls.
    NotingClient slow("slow", &mOrder, &mOrderLock, 0);
    slow.mSliceMs = 100;
    TimeSliceThread thread("slices");
    thread.addClient(&slow, 0);
    thread.start();
    ASSERT_TRUE(eventually([&] { return slow.mCalls.load() == 1; }));
    // Called some way into the 100 ms slice. It returns after the slice has ended, so the owner
    // may destroy the client from then on.
    thread.removeClient(&slow);
    EXPECT_TRUE(slow.mSliceEnded.load());
    const int calls = slow.mCalls.load();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(slow.mCalls.load(), calls);
    EXPECT_EQ(thread.clientCount(), 0);
}

TEST_F(AudioTimeSliceThread, AWokenClientIsServedAtOnce) {
    NotingClient client("c", &mOrder, &mOrderLock, 60000);
    TimeSliceThread thread("slices");
    thread.addClient(&client, 0);
    thread.start();
    ASSERT_TRUE(eventually([&] { return client.mCalls.load() == 1; }));
    thread.wakeClient(&client);
    // By its own answer the client is due in a minute, so a second call within 400 ms can come
    // only from the wake.
    ASSERT_TRUE(eventually([&] { return client.mCalls.load() == 2; }, 400ms));
    // A client not in the list is not added by waking it.
    NotingClient stranger("s", &mOrder, &mOrderLock, 0);
    thread.wakeClient(&stranger);
    EXPECT_EQ(thread.clientCount(), 1);
    thread.removeAllClients();
}

}  // namespace
