#pragma once

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"

namespace KYVideoEngine::Core {

class RenderEffect;
class RenderSettings;

// The preview scale of an effect's render root, applied to lengths in layer
// pixels as they reach uniforms and vertices (RenderSettings' rules); 100
// percent for an effect without a root.
class PreviewScale {
public:
    explicit PreviewScale(const RenderEffect& effect);

    float scaleFloat(float value) const;
    Vec2 scaleVec2(const Vec2& value) const;
    Vec2i scaleSize(const Vec2i& size) const;

private:
    const RenderSettings* mSettings = nullptr;
};

}  // namespace KYVideoEngine::Core
