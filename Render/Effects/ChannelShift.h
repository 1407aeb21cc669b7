#pragma once

#include <memory>
#include <string>

#include "Render/Core/Affine.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec3.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/FrameTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Splits the picture into its red, green and blue channels and moves them
// apart (a colour fringe): each channel is sampled through its own shift
// along one direction by a signed multiple of a distance, and a scale about
// the centre, then pulled towards white (positive lightness) or black
// (negative). The order picks which channel moves backwards, which stays and
// which moves forwards; shifted samples wrap around the edges. Alpha comes
// from the unshifted picture; the bounds are not changed.
//
// "data": [order (integer), angle (degrees), distance (pixels), scale r, g,
// b, lightness r, g, b (percent)] inline (a shorter set is skipped), or the
// name of a data file of named tracks: "order" (an integer), "angle",
// "distance" ({"index", "value": [numbers]}), "scale", "lightness"
// ({"index", "value": [[r, g, b] in percent]}). Registered as
// "ZU_Channel_Shift".
class ChannelShift : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Channel_Shift";

    explicit ChannelShift(RenderLayer* owner);
    // The values and tracks; no buffer, identity transforms, a new program.
    ChannelShift(const ChannelShift& other);
    ~ChannelShift() override;

    // Draws nothing for an input with texture name 0.
    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    // The direction multipliers (red, green, blue) of an order; (1, 1, 1)
    // for an order outside 1..6.
    static Vec3 orderMultipliers(int32_t order);
    // The three sampling transforms for an output of that size (scaled
    // pixels, y up): T_c(q) = s_c (q - V / 2) + V / 2 + (o_c.x, -o_c.y).
    void computeTransforms(const Vec2i& viewSize);

    int32_t order() const { return mOrder; }
    float angle() const { return mAngle; }
    float distance() const { return mDistance; }
    const Vec3& scale() const { return mScale; }
    const Vec3& lightness() const { return mLightness; }
    const Affine& redTransform() const { return mRedTransform; }
    const Affine& greenTransform() const { return mGreenTransform; }
    const Affine& blueTransform() const { return mBlueTransform; }
    static const char* vertexSource();
    static const char* fragmentSource();

private:
    bool mTracksLoaded = false;
    int32_t mOrder = 1;
    float mAngle = 0.0f;
    float mDistance = 0.0f;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    Vec3 mLightness{0.0f, 0.0f, 0.0f};
    FrameTrack mAngleTrack;
    FrameTrack mDistanceTrack;
    TypedFrameTrack<Vec3> mScaleTrack;
    TypedFrameTrack<Vec3> mLightnessTrack;
    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
    Affine mRedTransform;
    Affine mGreenTransform;
    Affine mBlueTransform;
};

}  // namespace KYVideoEngine::Core
