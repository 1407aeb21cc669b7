#pragma once

#include <string>
#include <vector>

namespace kytest {

// Standard error is sent to a SOCK_SEQPACKET socket while it lives: each
// write there is one message, so a test sees how the text was written.
class StandardErrorMessages {
public:
    StandardErrorMessages();
    ~StandardErrorMessages();
    StandardErrorMessages(const StandardErrorMessages&) = delete;
    StandardErrorMessages& operator=(const StandardErrorMessages&) = delete;

    // Gives standard error back and returns the messages written so far.
    std::vector<std::string> take();

private:
    void restore();

    int mFds[2] = {-1, -1};
    int mSaved = -1;
};

}  // namespace kytest
