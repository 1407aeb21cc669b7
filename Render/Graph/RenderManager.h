#pragma once

#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

class RenderSettings;

// The root of a render graph. Declared here so far: what passes reach through
// their owner's root.
class RenderManager {
public:
    // The root's own copy of the render settings.
    RenderSettings* renderSettings();
    // The root's 10 x 10 fully transparent texture, handed out in place of a
    // picture a source does not have.
    GLTexture blankTexture();
};

}  // namespace KYVideoEngine::Core
