#pragma once

#include <memory>
#include <string>
#include <utility>

#include "Render/Core/Vec2.h"
#include "Render/Effects/BoxProjection.h"
#include "Render/Effects/EffectVertexBuffer.h"
#include "Render/Effects/ValueTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Smears the layer along one direction, as a motion blur: every output pixel
// averages the input along a segment through it, weights falling linearly
// from 1 at the centre to 0.5 at the ends, at most 1000 taps a side. The box
// grows by the blur length on every side, with a warning when the grown
// picture passes 4096 pixels. Direction 0 blurs vertically, 90
// horizontally; lengths are in layer pixels.
//
// "data": [direction, length] inline, or the name of a data file of such
// pairs, one per frame (a frame past the end keeps the last pair). A length
// past kMaxLength pixels is cut to it, with one warning for the load.
// Registered as "ADBE Motion Blur".
class DirectionalBlurEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ADBE Motion Blur";
    static constexpr float kMaxLength = 1000.0f;

    explicit DirectionalBlurEffect(RenderLayer* owner);
    // The track only; direction and length start at 0 as in a new effect.
    DirectionalBlurEffect(const DirectionalBlurEffect& other);
    ~DirectionalBlurEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // Takes the frame's pair, grows the bounds, then sizes the output.
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Grows the box by the rounded length of that frame (the current one
    // without a track) on every side: false (bounds kept) below 1 pixel and
    // for a collapsed or adjustment owner.
    bool expandBounds(LayerBounds& bounds, int64_t frame) override;

    float direction() const { return mDirection; }
    float length() const { return mLength; }
    // The four vertices (x, y, u, v) of the input grown by b scaled pixels
    // on every side, as a strip, for an input of W0 by H0 scaled pixels.
    static void grownQuad(float w0, float h0, float b, float out[16]);
    // The "direction" uniform: the scaled length along (direction - 270)
    // degrees, in texture coordinates of the input.
    static Vec2 directionUniform(float directionDegrees, float scaledLength, float w0, float h0);
    static const char* vertexSource();
    static const char* fragmentSource();
    GLShader* shader() const { return mShader.get(); }

private:
    float mDirection = 0.0f;
    float mLength = 0.0f;
    ValueTrack<std::pair<float, float>> mBlurTrack;
    std::unique_ptr<GLShader> mShader;
    EffectVertexBuffer mGeometryBuffer;
    BoxProjection mProjection;
    // The sizes of the last warning, so a frame that grows as the one before
    // does not repeat it.
    Vec2i mWarnedSize;
    Vec2i mWarnedPrevious;
};

}  // namespace KYVideoEngine::Core
