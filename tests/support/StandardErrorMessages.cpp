/*
 * Redirects the process's standard error into one end of a socket pair and reads the messages from
 * the other.
 */
#include "tests/support/StandardErrorMessages.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace kytest {

StandardErrorMessages::StandardErrorMessages() {
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, mFds) != 0) ADD_FAILURE() << "socketpair";
    // Flushed before the switch, so text buffered earlier still goes to the old target.
    std::fflush(stderr);
    mSaved = dup(STDERR_FILENO);
    dup2(mFds[0], STDERR_FILENO);
}

StandardErrorMessages::~StandardErrorMessages() {
    restore();
    close(mFds[0]);
    close(mFds[1]);
}

std::vector<std::string> StandardErrorMessages::take() {
    // Restoring first flushes buffered text into the socket, so it is among the messages read
    // below.
    restore();
    std::vector<std::string> messages;
    std::vector<char> buffer(1 << 16);
    // Without MSG_DONTWAIT the read would block once the queue is empty. One message fills at most
    // 65536 bytes.
    for (ssize_t n; (n = recv(mFds[1], buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0;)
        messages.emplace_back(buffer.data(), static_cast<size_t>(n));
    return messages;
}

void StandardErrorMessages::restore() {
    // A negative mSaved means already restored, so the destructor can follow take().
    if (mSaved < 0) return;
    std::fflush(stderr);
    dup2(mSaved, STDERR_FILENO);
    close(mSaved);
    mSaved = -1;
}

}  // namespace kytest
