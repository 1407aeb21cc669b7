#include "Render/Edit/export/KYExportSources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/project/KYEditManagerInternal.h"

namespace KYEdit {

namespace {

// The file behind a track, or empty for material of no file of its own
// (textures, composites, sequences, packages).
std::string fileOf(KYZUTrack* track) {
    const KYZUResource* resource = nullptr;
    if (auto* media = dynamic_cast<KYZUMediaTrack*>(track)) resource = media->resource();
    if (auto* audio = dynamic_cast<KYZUAudioTrack*>(track)) resource = &audio->resource();
    if (!resource) return {};
    switch (resource->fileType()) {
        case KYZUFileTypeAudio:
        case KYZUFileTypeVideo:
        case KYZUFileTypeImage:
        case KYZUFileTypeGif:
            return resource->resourcePath();
        default:
            return {};
    }
}

// Why the file cannot be read, as the system says it: asked for, opened
// and its first byte read as the export's readers would; empty when it can.
KYExportSources::Unreadable readProblem(const std::string& file) {
    KYExportSources::Unreadable problem;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        problem.file = file;
        problem.missing = errno == ENOENT || errno == ENOTDIR;
        problem.reason = std::strerror(errno);
        return problem;
    }
    // Non-blocking, so that a FIFO never waits for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        char byte = 0;
        if (::pread(fd, &byte, 1, 0) < 0) error = errno;
        ::close(fd);
    }
    if (error == 0 && S_ISREG(info.st_mode)) return problem;
    problem.file = file;
    problem.reason = error != 0 ? std::strerror(error) : "not a regular file";
    return problem;
}

KYExportSources::Unreadable firstUnreadableIn(KYZUComposite& composite) {
    for (const auto& entry : composite.tracks()) {
        const std::string file = fileOf(entry.second);
        if (file.empty()) continue;
        KYExportSources::Unreadable problem = readProblem(file);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

KYExportSources::Unreadable KYExportSources::firstUnreadable(KYEditManagerInternal& project) {
    Unreadable problem = firstUnreadableIn(project);
    for (const auto& child : project.composites()) {
        if (problem.empty() && child.second) problem = firstUnreadableIn(*child.second);
    }
    return problem;
}

}  // namespace KYEdit
