#pragma once

#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

struct LayerBounds;

// Fades the picture towards an opaque colour with the distance from a
// centre, between a start and an end radius: d = distance(textureCoords,
// centre) in texture coordinates (elliptical in pixels on a non-square
// output), w = smoothstep(start, end, d), out = mix(c, (colour, 1), w), so
// fully faded areas become opaque. The centre is given in the owner layer's
// own pixels (or as a fraction of its content) and stays on the same point
// of the content when earlier effects enlarged the layer.
// "data": [centre x, centre y, colour r, g, b, a, start, end] with, from 10
// numbers on, [normalised centre x, y]; inline, or a data file of such sets,
// one per frame. Without data nothing is faded: the input passes unchanged.
// Registered as "ZU_Vignette".
class VignetteEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Vignette";

    struct AnimationData {
        // A fraction of the owner's own content size; (0, 0) means not given.
        Vec2 normalizedCenter{0.0f, 0.0f};
        // In the owner layer's own pixels.
        Vec2 center{0.0f, 0.0f};
        // Its alpha is not used.
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        // Radii in percent of the texture's width and height. Until data
        // gives them they lie beyond every pixel, so nothing is faded.
        float start = 1000.0f;
        float end = 2000.0f;
    };

    explicit VignetteEffect(RenderLayer* owner);
    VignetteEffect(const VignetteEffect& other);
    ~VignetteEffect() override;

    // Takes the record of the frame; a normalised centre of exactly (0, 0)
    // is then derived from the pixel centre and the owner's base size.
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    const AnimationData& data() const { return mData; }

    // The "vignetteCenter" uniform: (normalised centre * base size +
    // origin) / size of the bounds, its y mirrored unless the input is
    // stored bottom-up. A zero size is held at 1e-5.
    static Vec2 centerUniform(const Vec2& normalizedCenter, const LayerBounds& bounds, bool inputBottomUp);

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    ValueTrack<AnimationData> mDataTrack;
    AnimationData mData;
};

}  // namespace KYVideoEngine::Core
