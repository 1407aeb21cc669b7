#pragma once

#include <string>

namespace KYVideoEngine::Core {

// A file written under a temporary name in its target's folder, which takes
// the target's name only when kept: until then, and for good when it is
// discarded or destroyed unkept, the target stays as it was (absent, or the
// old file byte for byte). The temporary name is hidden (".name.XXXXXX.part")
// and made with the mode a new file gets (0666 less the umask). A target
// reached through a symbolic link is the file the link names; a target that
// is there and is no regular file (a device such as /dev/null, a pipe) is
// written in place, as it cannot be replaced.
class StagedFile {
public:
    explicit StagedFile(std::string target);
    // Removes the temporary file unless it was kept.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Makes the empty temporary file (or, for a target written in place,
    // nothing). 0, or the errno of the failure (ENOENT for a folder that is
    // not there, EACCES for one that cannot be written, EISDIR for a folder
    // as the target).
    int create();
    // Where to write: the temporary file (the target itself when written in
    // place); empty before create.
    const std::string& path() const { return mPath; }
    const std::string& target() const { return mTarget; }
    bool inPlace() const { return mInPlace; }
    // Gives the temporary file the target's name, replacing what was there
    // at once. 0, or the errno of the failure, which leaves the target as
    // it was and the temporary file to the destructor.
    int keep();
    // Removes the temporary file now (nothing for a target written in place).
    void discard();

private:
    std::string mTarget;
    std::string mPath;
    bool mInPlace = false;
    bool mKept = false;
};

}  // namespace KYVideoEngine::Core
