/*
 * Turns the result of one stat call into a value that is compared member by member.
 */
#include "Render/Media/MediaFileState.h"

#include <sys/stat.h>

#include <cerrno>

namespace KYVideoEngine::Core {
namespace {

int64_t nanoseconds(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

MediaFileState MediaFileState::of(const std::string& path) {
    MediaFileState state;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // The other members stay zero, so a file that keeps failing with the same errno gives
        // equal states each time.
        state.mError = errno;
        return state;
    }
    state.mDevice = static_cast<uint64_t>(info.st_dev);
    state.mInode = static_cast<uint64_t>(info.st_ino);
    state.mMode = static_cast<uint32_t>(info.st_mode);
    state.mSize = static_cast<int64_t>(info.st_size);
    state.mModified = nanoseconds(info.st_mtim);
    state.mChanged = nanoseconds(info.st_ctim);
    return state;
}

}  // namespace KYVideoEngine::Core
