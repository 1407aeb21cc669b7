#include "Render/Media/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace KYVideoEngine::Core {
namespace {

namespace fs = std::filesystem;

// Tries at free temporary names before giving up (each is random).
constexpr int kNameTries = 64;
constexpr int kSuffixLength = 6;
// The target's name in the temporary one is cut to this, so that the
// longest name a folder takes still gets its temporary file.
constexpr size_t kLongestKeptName = 200;

std::string randomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    std::string suffix;
    for (int i = 0; i < kSuffixLength; ++i) suffix += kLetters[pick(generator)];
    return suffix;
}

// The file a symbolic link names (the link stays a link); any other path
// as given.
std::string followLink(const std::string& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path named = fs::weakly_canonical(path, error);
    return error ? path : named.string();
}

}  // namespace

StagedFile::StagedFile(std::string target) : mTarget(followLink(target)) {}

StagedFile::~StagedFile() {
    discard();
}

int StagedFile::create() {
    std::error_code error;
    const fs::file_status status = fs::status(mTarget, error);
    if (fs::is_directory(status)) return EISDIR;
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        mInPlace = true;
        mPath = mTarget;
        return 0;
    }
    const fs::path target(mTarget);
    const std::string name = target.filename().string().substr(0, kLongestKeptName);
    if (name.empty()) return EISDIR;
    for (int tries = 0; tries < kNameTries; ++tries) {
        const fs::path candidate = target.parent_path() / ("." + name + "." + randomSuffix() + ".part");
        const int file = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0) {
            ::close(file);
            mPath = candidate.string();
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int StagedFile::keep() {
    if (mInPlace || mKept) return 0;
    if (mPath.empty()) return ENOENT;
    if (std::rename(mPath.c_str(), mTarget.c_str()) != 0) return errno;
    mKept = true;
    return 0;
}

void StagedFile::discard() {
    if (mInPlace || mKept || mPath.empty()) return;
    ::unlink(mPath.c_str());
    mPath.clear();
}

}  // namespace KYVideoEngine::Core
