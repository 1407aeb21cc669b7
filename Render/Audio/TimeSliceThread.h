#pragma once

#include <string>
#include <vector>

#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/Thread.h"
#include "Render/Audio/TimeSliceClient.h"

namespace KYVideoEngine::Audio {

// One thread that serves many clients in turn: always the one due first,
// clients due together one per pass in list order. The clients are not owned.
// The owner starts the thread; clients may come and go at any time.
class TimeSliceThread : public Thread {
public:
    static constexpr int kStopTimeoutMs = 2000;

    explicit TimeSliceThread(std::string name);
    // Stops the thread (waiting 2 s, then on without limit, with a warning).
    ~TimeSliceThread() override;

    // Due after delayMs; a client already listed only gets the new due time.
    // A null client is ignored.
    void addClient(TimeSliceClient* client, int delayMs);
    // A listed client becomes due at once.
    void wakeClient(TimeSliceClient* client);
    // Takes the client off the list; when its slice is running this waits
    // for the slice to return. Afterwards it is never called again. A client
    // must not remove itself from inside its slice (it returns -1 instead).
    void removeClient(TimeSliceClient* client);
    void removeAllClients();
    int clientCount();
    // Null outside the list.
    TimeSliceClient* clientAt(int index);

    void run() override;

private:
    // The earliest-due client, the first met among equal due times when the
    // list is walked from index - 1 backwards round to index. Under mListLock.
    TimeSliceClient* nextDueClient(int index) const;
    void eraseClient(TimeSliceClient* client);

    CriticalSection mCallbackLock;
    CriticalSection mListLock;
    std::vector<TimeSliceClient*> mClients;
    TimeSliceClient* mClientBeingCalled = nullptr;
};

}  // namespace KYVideoEngine::Audio
