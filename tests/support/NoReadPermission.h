#pragma once

#include <sys/types.h>

#include <string>

namespace kytest {

// While it lives, the file at path has no permissions and the calling thread
// reads as a user without them: a process that runs as root, whose reads
// permissions do not stop, takes another user's file-system identity on
// this thread (setfsuid), so that opening the file fails on it as it does
// for that user. Other threads keep root's reads.
class NoReadPermission {
public:
    explicit NoReadPermission(std::string path);
    ~NoReadPermission();
    NoReadPermission(const NoReadPermission&) = delete;
    NoReadPermission& operator=(const NoReadPermission&) = delete;

private:
    std::string mPath;
    mode_t mMode = 0;
    bool mUserChanged = false;
};

}  // namespace kytest
