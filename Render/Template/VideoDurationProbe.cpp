#include "Render/Template/VideoDurationProbe.h"

#include <cmath>

#include "Render/Media/VideoSourceProvider.h"

namespace KYVideoEngine::Core {

bool VideoDurationProbe::durationSeconds(const std::string& path, double& seconds) {
    VideoSourceProvider provider(path, nullptr);
    if (!provider.isValid()) return false;
    // A file without a duration answers 0 frames at rate 0, which makes no
    // finite length.
    const double duration = provider.metadata()->duration();
    if (!std::isfinite(duration)) return false;
    seconds = duration;
    return true;
}

}  // namespace KYVideoEngine::Core
