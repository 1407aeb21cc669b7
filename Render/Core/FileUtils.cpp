#include "Render/Core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Documents written on Windows carry '\' paths, this system's own paths use
// '/': both separate components.
constexpr const char* kSeparators = "/\\";

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && isSeparator(folder.back())) return folder + name;
    return folder + pathSeparator() + name;
}

}  // namespace

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isMissingPath(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool isReadableFile(const char* path) {
    if (!path) return false;
    // Non-blocking, so that probing a FIFO never waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    const bool file = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return file;
}

std::string fileBaseName(const std::string& path, bool keepExtension) {
    if (path.size() <= 1) return std::string();
    std::string name = path;
    for (size_t at = name.find_last_of(kSeparators); at != std::string::npos;
         at = name.find_last_of(kSeparators)) {
        if (at + 1 < name.size()) {
            name = name.substr(at + 1);
            break;
        }
        name.erase(at);  // a trailing separator: look again in what is before it
    }
    if (keepExtension) return name;
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string fileExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string parentDirectory(const std::string& path) {
    if (isDirectory(path)) return path;
    if (!isRegularFile(path)) return std::string();
    const size_t at = path.find_last_of(kSeparators);
    if (at == std::string::npos) return path;
    if (at == 0) return path.substr(0, 1);  // a file directly under the root
    return path.substr(0, at);
}

char pathSeparator() {
    return '/';
}

bool readFileBytes(const std::string& path, char** outBuffer, int* outSize) {
    if (!outBuffer || !outSize) return false;
    if (!isRegularFile(path)) {
        logWarn("readFileBytes: '%s' is not a regular file", path.c_str());
        return false;
    }
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error) {
        logWarn("readFileBytes: cannot take the size of '%s': %s", path.c_str(), error.message().c_str());
        return false;
    }
    if (length > static_cast<std::uintmax_t>(INT_MAX)) {
        logWarn("readFileBytes: '%s' holds %ju bytes, more than can be read at once", path.c_str(), length);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        logWarn("readFileBytes: cannot open '%s' for reading", path.c_str());
        return false;
    }
    char* buffer = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
    if (!buffer) {
        std::fclose(file);
        logError("readFileBytes: out of memory for the %ju bytes of '%s'", length, path.c_str());
        return false;
    }
    // A file that shrank since its size was taken gives the shorter count.
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    *outBuffer = buffer;
    *outSize = static_cast<int>(count);
    return true;
}

bool listFiles(const std::string& folder, unsigned depth, std::vector<std::string>* out) {
    if (!out) return false;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return true;
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        if (error) break;
        const std::string path = joinPath(folder, entries->path().filename().string());
        out->push_back(path);
        if (depth > 1 && isDirectory(path)) listFiles(path, depth - 1, out);
    }
    return true;
}

}  // namespace KYVideoEngine::Core
