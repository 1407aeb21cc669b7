#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// What the system says of a media file at one moment: whether it is there,
// which file it is (device and inode), its kind and permissions, its size
// and when its content or its permissions last changed. Two states differ when the file
// was put back, replaced, rewritten or given other permissions.
class MediaFileState {
public:
    static MediaFileState of(const std::string& path);

    bool operator==(const MediaFileState&) const = default;

private:
    // 0 when the file is there, else the errno of asking for it.
    int mError = 0;
    uint64_t mDevice = 0;
    uint64_t mInode = 0;
    uint32_t mMode = 0;
    int64_t mSize = 0;
    int64_t mModified = 0;  // nanoseconds
    int64_t mChanged = 0;   // nanoseconds; permissions count
};

}  // namespace KYVideoEngine::Core
