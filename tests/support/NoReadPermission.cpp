/*
 * Makes a file unreadable for the object's lifetime by clearing its mode and, under root, changing
 * the thread's file-system user, then undoes both.
 */
#include "tests/support/NoReadPermission.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kytest {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

NoReadPermission::NoReadPermission(std::string path) : mPath(std::move(path)) {
    struct stat info {};
    // The mode must be read before chmod clears it, as the destructor puts it back.
    if (::stat(mPath.c_str(), &info) == 0) mMode = info.st_mode & 07777;
    ::chmod(mPath.c_str(), 0);
    if (::geteuid() == 0) {
        ::setfsuid(kNobody);
        mUserChanged = true;
    }
}

NoReadPermission::~NoReadPermission() {
    // Root's identity has to return first, because the other user may not chmod a file it does not
    // own. It is a per-thread setting, so the object must be destroyed on the thread that made it.
    if (mUserChanged) ::setfsuid(0);
    ::chmod(mPath.c_str(), mMode);
}

}  // namespace kytest
