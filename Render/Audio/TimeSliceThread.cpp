#include "Render/Audio/TimeSliceThread.h"

#include <algorithm>
#include <utility>

#include "Render/Audio/AudioClock.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

namespace {
constexpr int kIdleWaitMs = 500;
}

TimeSliceThread::TimeSliceThread(std::string name) : Thread(std::move(name)) {}

TimeSliceThread::~TimeSliceThread() {
    if (!stop(kStopTimeoutMs)) {
        Core::logWarn("Audio thread '%s' did not end within %d ms: waiting for it", name().c_str(),
                      kStopTimeoutMs);
        waitForExit(-1);
        stop(-1);
    }
}

void TimeSliceThread::addClient(TimeSliceClient* client, int delayMs) {
    if (!client) return;
    {
        LockGuard guard(mListLock);
        client->mDueTime = audioClockMillis() + delayMs;
        if (std::find(mClients.begin(), mClients.end(), client) == mClients.end()) mClients.push_back(client);
    }
    wake();
}

void TimeSliceThread::wakeClient(TimeSliceClient* client) {
    {
        LockGuard guard(mListLock);
        if (std::find(mClients.begin(), mClients.end(), client) == mClients.end()) return;
        client->mDueTime = audioClockMillis();
    }
    wake();
}

void TimeSliceThread::eraseClient(TimeSliceClient* client) {
    const auto it = std::find(mClients.begin(), mClients.end(), client);
    if (it != mClients.end()) mClients.erase(it);
}

void TimeSliceThread::removeClient(TimeSliceClient* client) {
    mListLock.lock();
    if (client && client == mClientBeingCalled) {
        // Keep the lock order (callback, then list): wait for the slice first.
        mListLock.unlock();
        LockGuard callback(mCallbackLock);
        LockGuard list(mListLock);
        eraseClient(client);
        return;
    }
    eraseClient(client);
    mListLock.unlock();
}

void TimeSliceThread::removeAllClients() {
    while (TimeSliceClient* client = clientAt(0)) removeClient(client);
}

int TimeSliceThread::clientCount() {
    LockGuard guard(mListLock);
    return static_cast<int>(mClients.size());
}

TimeSliceClient* TimeSliceThread::clientAt(int index) {
    LockGuard guard(mListLock);
    if (index < 0 || index >= static_cast<int>(mClients.size())) return nullptr;
    return mClients[static_cast<size_t>(index)];
}

TimeSliceClient* TimeSliceThread::nextDueClient(int index) const {
    const int n = static_cast<int>(mClients.size());
    TimeSliceClient* best = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        TimeSliceClient* client = mClients[static_cast<size_t>((i + index) % n)];
        if (!best || client->mDueTime < best->mDueTime) best = client;
    }
    return best;
}

void TimeSliceThread::run() {
    int index = 0;
    while (!exitRequested()) {
        int waitMs = kIdleWaitMs;
        int64_t nextDue = audioClockMillis();
        int count = 0;
        {
            LockGuard guard(mListLock);
            count = static_cast<int>(mClients.size());
            index = count > 0 ? (index + 1) % count : 0;
            if (const TimeSliceClient* next = nextDueClient(index)) nextDue = next->mDueTime;
        }
        if (count > 0) {
            const int64_t now = audioClockMillis();
            if (nextDue > now) {
                waitMs = static_cast<int>(std::min<int64_t>(nextDue - now, kIdleWaitMs));
            } else {
                // After a whole pass over the due clients, a breath of 1 ms.
                waitMs = index == 0 ? 1 : 0;
                LockGuard callback(mCallbackLock);
                TimeSliceClient* client = nullptr;
                {
                    LockGuard list(mListLock);
                    client = mClientBeingCalled = nextDueClient(index);
                }
                if (client) {
                    const int result = client->runTimeSlice();
                    LockGuard list(mListLock);
                    if (result < 0) {
                        eraseClient(client);
                    } else {
                        client->mDueTime = now + result;
                    }
                    mClientBeingCalled = nullptr;
                }
            }
        }
        if (waitMs > 0) wait(waitMs);
    }
}

}  // namespace KYVideoEngine::Audio
