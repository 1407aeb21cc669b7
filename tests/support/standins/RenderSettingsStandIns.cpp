// The per-path metadata cache of the render settings, which the media
// subsystem builds with its sources: read through a temporary provider on
// first request, as the real one does, so the decoded-frame cache can be
// driven through a render root before then.
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Media/VideoSourceProvider.h"

namespace KYVideoEngine::Core {

VideoSourceMetadata* RenderSettings::videoMetadata(const std::string& path) {
    auto found = mMetadataCache.find(path);
    if (found != mMetadataCache.end()) return &found->second;
    VideoSourceProvider provider(path, nullptr);
    return &(mMetadataCache[path] = *provider.metadata());
}

VideoSourceMetadata* RenderSettings::gifMetadata(const std::string& path) {
    auto found = mMetadataCache.find(path);
    if (found != mMetadataCache.end()) return &found->second;
    GifSourceProvider provider(path, true);
    return &(mMetadataCache[path] = *provider.metadata());
}

}  // namespace KYVideoEngine::Core
