#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Effects/BoxProjection.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/EffectVertexBuffer.h"
#include "Render/Effects/FrameTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLRenderDestination;
class GLShader;

// Draws the layer with its mirror image across a straight floor line, as if
// it stood on a glossy floor: the reflection fades with its distance from
// the floor, can be tinted, made translucent, sheared along the floor
// (skew, held within (-89, 89) degrees) and blurred more and more away from
// the floor, and is combined with the layer's own picture in one of three
// blend styles. The output box holds both the content and its mirror image.
//
// "data": 16 numbers inline (floor x, y, angle, distance, falloff, skew,
// tint r, g, b, a, opacity, blur type (integer), blur amount, offset,
// falloff, blend style (integer)), taken as the values (a shorter set is
// skipped), or the name of a data file of named tracks ("floor_pos",
// "angle", "distance", "falloff", "skew", "color", "alpha", "blur_type",
// "blur_amount", "blur_offset", "blur_falloff", "blend_style"), each
// {"index", "value": [...]}; every track, those the file lacks at their one
// default value, applies at every frame. Setters store one value each (from
// any thread); each frame takes one consistent copy. Registered as
// "VIDEOCOPILOT VCReflect".
class Reflect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "VIDEOCOPILOT VCReflect";

    struct Params {
        // In the content's own pixels.
        Vec2 floorPosition{0.0f, 0.0f};
        // The floor's direction (cos, sin) in y-down pixels, degrees.
        float angle = 0.0f;
        // The reach of the reflection, percent of the maximum distance.
        float distance = 100.0f;
        // The fade's shape (0.5: linear over the whole reach).
        float falloff = 0.5f;
        float skew = 0.0f;
        Color tintColor{1.0f, 1.0f, 1.0f, 1.0f};
        float opacity = 100.0f;
        // 2: two blur passes; anything else one.
        int32_t blurType = 1;
        float blurAmount = 0.0f;
        float blurOffset = 0.0f;
        float blurFalloff = 0.0f;
        // 2: content blended over the reflection; 3: the reflection alone;
        // anything else: the content over it, cut at the floor.
        int32_t blendStyle = 1;

        bool blurActive() const { return blurAmount > 0.01f && blurFalloff < 0.99f; }
    };

    // The uniforms of the blur passes.
    struct BlurUniforms {
        Vec2 viewSize;
        float maxDistance = 0.0f;
        float angle = 0.0f;
        // The floor point in centred, y-up pixels of the box.
        Vec2 floorPosition;
        float amount = 0.0f;
        float offset = 0.0f;
        float falloff = 0.0f;
    };

    explicit Reflect(RenderLayer* owner);
    // The tracks and values; its own programs, no GL buffers or blur
    // destinations, the geometry to be built.
    Reflect(const Reflect& other);
    ~Reflect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // Takes the frame's values and builds the geometry into the bounds,
    // then sizes the output.
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Applies the tracks at the frame, rebuilds the geometry when an input
    // changed and makes the reflection box the bounds: false (bounds kept)
    // for a collapsed or adjustment owner and for a box equal to the input.
    bool expandBounds(LayerBounds& bounds, int64_t frame) override;

    void setFloorPosition(const Vec2& position);
    void setAngle(float degrees);
    void setDistance(float percent);
    void setFalloff(float falloff);
    void setSkew(float degrees);
    void setTintColor(const Color& colour);
    void setOpacity(float percent);
    void setBlurType(int type);
    void setBlurAmount(float percent);
    void setBlurOffset(float percent);
    void setBlurFalloff(float falloff);
    void setBlendStyle(int style);

    // The values of the last frame taken.
    const Params& frameParams() const { return mFrame; }
    // The blur passes' uniforms for the frame's values, with the box, floor
    // and maximum distance in scaled pixels.
    BlurUniforms blurUniforms(const Rect& box, const Vec2& floor, float maxDistance) const;
    // The geometry of the last build, in the content's own pixels (the
    // quads' positions scaled).
    const Rect& reflectionBox() const { return mReflectionBox; }
    float maxDistance() const { return mMaxDistance; }
    const std::vector<float>& sourceQuad() const { return mSourceQuad; }
    const std::vector<float>& reflectedQuad() const { return mReflectedQuad; }
    GLRenderDestination* blurDestination() const { return mBlurDestination.get(); }
    GLRenderDestination* blurDestination2() const { return mBlurDestination2.get(); }
    static const char* geometryVertexSource();
    static const char* reflectionFragmentSource();
    static const char* contentFragmentSource();
    static const char* blurVertexSource();
    static const char* blurFragmentSource();

private:
    template <class T>
    using Track = TypedFrameTrack<T>;

    void resetTracks();
    void applyTracks(int64_t frame);
    void updateGeometry(const LayerBounds& bounds, bool stale);
    void drawGeometry(GLShader& shader, const std::vector<float>& quad);
    GLRenderDestination* blurTarget(std::unique_ptr<GLRenderDestination>& target);
    void drawBlur(GLTexture blurred, int style, const BlurUniforms& uniforms);
    // Stores one value under the lock; a value that shapes the geometry
    // marks it stale.
    template <class T>
    void store(T Params::*field, const T& value, bool feedsGeometry);

    // Written by setters (any thread) and the tracks, under mMutex; each
    // frame copies them into mFrame.
    mutable std::mutex mMutex;
    Params mParams;
    bool mGeometryDirty = true;

    Params mFrame;
    bool mTracksLoaded = false;
    Track<Vec2> mFloorTrack;
    Track<float> mAngleTrack;
    Track<float> mDistanceTrack;
    Track<float> mFalloffTrack;
    Track<float> mSkewTrack;
    Track<Color> mColorTrack;
    Track<float> mAlphaTrack;
    Track<int32_t> mBlurTypeTrack;
    Track<float> mBlurAmountTrack;
    Track<float> mBlurOffsetTrack;
    Track<float> mBlurFalloffTrack;
    Track<int32_t> mBlendStyleTrack;

    Rect mGeometryKey;
    Vec2i mBaseSize;
    float mMaxDistance = 0.0f;
    std::vector<float> mSourceQuad;
    std::vector<float> mReflectedQuad;
    Rect mReflectionBox;

    std::unique_ptr<GLShader> mReflectionShader;
    std::unique_ptr<GLShader> mBlurShader;
    std::unique_ptr<GLShader> mContentShader;
    EffectVertexBuffer mGeometryBuffer;
    EffectQuad mQuadBuffer;
    std::unique_ptr<GLRenderDestination> mBlurDestination;
    std::unique_ptr<GLRenderDestination> mBlurDestination2;
    BoxProjection mProjection;
};

}  // namespace KYVideoEngine::Core
