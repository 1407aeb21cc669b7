/*
 * Keeps one process-wide list of call texts behind a mutex; readers get copies, so they can go
 * through them while other threads record.
 */
#include "tests/support/editor/StandInCalls.h"

namespace kytest {

namespace {

std::mutex gMutex;
QStringList gCalls;

}  // namespace

void StandInCalls::record(const QString& call) {
    std::lock_guard<std::mutex> lock(gMutex);
    gCalls << call;
}

QStringList StandInCalls::all() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gCalls;
}

QStringList StandInCalls::matching(const QString& prefix) {
    QStringList calls;
    // Works on the copy from all(), which takes the mutex itself; holding it here too would
    // deadlock.
    for (const QString& call : all()) {
        if (call.startsWith(prefix)) calls << call;
    }
    return calls;
}

int StandInCalls::count(const QString& call) {
    return all().count(call);
}

void StandInCalls::clear() {
    std::lock_guard<std::mutex> lock(gMutex);
    gCalls.clear();
}

}  // namespace kytest
