#include "Render/Media/BaseVideoSourceProvider.h"

namespace KYVideoEngine::Core {

bool BaseVideoSourceProvider::seekTo(RenderManager* /*context*/, const TimeUnit& /*time*/) {
    return false;
}

bool BaseVideoSourceProvider::ownsTexture() const {
    return false;
}

TimeUnit BaseVideoSourceProvider::currentTime() const {
    return TimeUnit(0.0, 30.0);
}

BaseVideoSourceProvider::~BaseVideoSourceProvider() = default;

}  // namespace KYVideoEngine::Core
