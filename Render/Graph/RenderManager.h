#pragma once

namespace KYVideoEngine::Core {

class RenderSettings;

// The root of a render graph. Declared here so far: what passes reach through
// their owner's root.
class RenderManager {
public:
    // The root's own copy of the render settings.
    RenderSettings* renderSettings();
};

}  // namespace KYVideoEngine::Core
