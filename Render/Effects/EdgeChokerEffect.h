#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "Render/Core/Vec4.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Chokes the layer's matte: every pixel's alpha is multiplied by the
// smallest alpha on a circle of 64 samples of the given radius about it
// (and by its own, so at radius 0 the alpha is squared), so soft or ragged
// edges shrink inward; colours are never changed. Pixels outside the
// margin rectangle become transparent. Registered as "ZU_EdgeChokerEffect";
// the radius and the margins come only from the setters, so an instance
// made from a template entry keeps both at 0.
//
// The setters may be called from another thread while frames draw: the
// values are kept under the effect's own mutex.
class EdgeChokerEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_EdgeChokerEffect";

    explicit EdgeChokerEffect(RenderLayer* owner);
    // Radius and margins; the copy builds its own program and buffer.
    EdgeChokerEffect(const EdgeChokerEffect& other);
    ~EdgeChokerEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    // The choke radius in layer pixels at full scale.
    void setWidth(float width);
    // The margins in layer pixels at full scale: bottom, top, left and
    // right, in that order.
    void setRect(float x, float y, float z, float w);
    float width() const;
    Vec4 rect() const;

    static std::string fragmentSource();

private:
    mutable std::mutex mMutex;
    float mWidth = 0.0f;
    Vec4 mRect;
    // Render thread only.
    std::unique_ptr<GLShader> mProgram;
    EffectQuad mVertexBuffer;
};

}  // namespace KYVideoEngine::Core
