#include "Render/Edit/export/KYExportSources.h"

#include "Render/Core/FileUtils.h"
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

std::string firstMissingIn(KYZUComposite& composite) {
    for (const auto& entry : composite.tracks()) {
        const std::string file = fileOf(entry.second);
        if (!file.empty() && !KYVideoEngine::Core::isRegularFile(file)) return file;
    }
    return {};
}

}  // namespace

std::string KYExportSources::firstMissing(KYEditManagerInternal& project) {
    std::string missing = firstMissingIn(project);
    for (const auto& child : project.composites()) {
        if (missing.empty() && child.second) missing = firstMissingIn(*child.second);
    }
    return missing;
}

}  // namespace KYEdit
