/*
 * Turns the values of a mirror-image effect into the geometry its passes draw. Values arrive
 * through load, as an inline set or as tracks, or through the setters, and meet in mParams under
 * mMutex. On each frame update calls expandBounds, which applies the tracks and copies mParams
 * into mFrame; updateGeometry then works from that copy and rebuilds the two quads, the largest
 * distance from the floor and the enclosing box when an input has changed. The work after the copy
 * runs without the lock, so code on the frame path reads mFrame, not mParams.
 */
#include "Render/Effects/Reflect.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ContentBox.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// Near 90 degrees the shear's tangent runs away to infinity.
constexpr float kMostSkew = 89.0f;

// The first two numbers of an array; a missing or non-numeric one is 0.
bool readPoint(const rapidjson::Value& value, Vec2& out) {
    if (!value.IsArray()) return false;
    float c[2] = {0.0f, 0.0f};
    for (rapidjson::SizeType i = 0; i < 2 && i < value.Size(); ++i) {
        // The slot is written again after a failed read, so the default does not depend on what
        // the reader left in it.
        if (!readJsonFloat(value[i], c[i])) c[i] = 0.0f;
    }
    out.set(c[0], c[1]);
    return true;
}

// The first four numbers of an array; a missing or non-numeric one is 1.
bool readColour(const rapidjson::Value& value, Color& out) {
    if (!value.IsArray()) return false;
    // A short array is accepted: [0.2, 0.4, 0.6] gives those three and an alpha of 1.
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (rapidjson::SizeType i = 0; i < 4 && i < value.Size(); ++i) {
        if (!readJsonFloat(value[i], c[i])) c[i] = 1.0f;
    }
    out.set(c[0], c[1], c[2], c[3]);
    return true;
}

// e projected on the direction d; zero for a zero direction.
Vec2 project(const Vec2& e, const Vec2& d) {
    const float dd = d.dot(d);
    // Dividing by the squared length means d need not be a unit vector: (3, 4) on (2, 0) gives (2,
    // 0) * 6 / 4 = (3, 0).
    return dd == 0.0f ? Vec2(0.0f, 0.0f) : d * (e.dot(d) / dd);
}

// Takes the track's value at the frame into field; true when it changed
// (numbers exactly, points and colours within their own tolerance).
template <class T>
bool take(const TypedFrameTrack<T>& track, int64_t frame, T& field) {
    T value = field;
    if (!track.lookup(frame, value) || !(value != field)) return false;
    field = value;
    return true;
}

template <class T>
void resetTo(TypedFrameTrack<T>& track, const T& value) {
    track.clear();
    track.mValues.append(value);
}

// Four floats per vertex, position then texture coordinate, so a finished quad holds 16.
void appendVertex(std::vector<float>& quad, const Vec2& position, float u, float v) {
    quad.insert(quad.end(), {position.x(), position.y(), u, v});
}

// The constructor of this namespace-scope object does the registering while the program or library
// loads; nothing else refers to it.
const RenderEffectRegistrar<Reflect> registrar(Reflect::kMatchName);

}  // namespace

void Reflect::resetTracks() {
    resetTo(mFloorTrack, Vec2(0.0f, 0.0f));
    resetTo(mAngleTrack, 0.0f);
    resetTo(mDistanceTrack, 100.0f);
    resetTo(mFalloffTrack, 0.5f);
    resetTo(mSkewTrack, 0.0f);
    resetTo(mColorTrack, Color(1.0f, 1.0f, 1.0f, 1.0f));
    resetTo(mAlphaTrack, 100.0f);
    resetTo(mBlurTypeTrack, int32_t{1});
    resetTo(mBlurAmountTrack, 0.0f);
    resetTo(mBlurOffsetTrack, 0.0f);
    resetTo(mBlurFalloffTrack, 0.5f);
    resetTo(mBlendStyleTrack, int32_t{1});
}

// The entry is resolved before the lock is taken, so setters on other threads are not held up by
// that step.
void Reflect::load(const rapidjson::Value& entry, Config* config) {
    const EffectDataJson data(entry, config);
    const rapidjson::Value* value = data.value();
    std::lock_guard<std::mutex> lock(mMutex);
    // Cleared first, so that an inline set and a failed read both end without tracks; after a
    // failure the values stored earlier stay in use.
    mTracksLoaded = false;
    if (!value) return;
    if (!data.isFile()) {
        std::vector<float> n;
        int32_t blurType = 0, blendStyle = 0;
        // The whole set has to pass before mParams is touched, so a bad entry cannot leave half of
        // its values behind. The two integer fields are read again from the JSON, since n holds
        // them as floats.
        if (!EffectDataJson::readValueSet(*value, 16, 16, n) || !readJsonInt((*value)[11], blurType) ||
            !readJsonInt((*value)[15], blendStyle)) {
            return;
        }
        Params& p = mParams;
        p.floorPosition.set(n[0], n[1]);
        p.angle = n[2];
        p.distance = n[3];
        p.falloff = n[4];
        p.skew = n[5];
        p.tintColor.set(n[6], n[7], n[8], n[9]);
        p.opacity = n[10];
        p.blurType = blurType;
        p.blurAmount = n[12];
        p.blurOffset = n[13];
        p.blurFalloff = n[14];
        p.blendStyle = blendStyle;
        mGeometryDirty = true;
        return;
    }
    if (!value->IsObject()) return;
    mTracksLoaded = true;
    mGeometryDirty = true;
    for (const auto& member : value->GetObject()) {
        const rapidjson::Value& name = member.name;
        const rapidjson::Value& track = member.value;
        // Each name fills its own track, so the order in the file does not matter, and a name not
        // listed here is passed over.
        if (jsonNameIs(name, "floor_pos")) {
            EffectDataJson::readTypedFrameTrack(track, mFloorTrack, readPoint);
        } else if (jsonNameIs(name, "angle")) {
            EffectDataJson::readFrameTrack(track, mAngleTrack);
        } else if (jsonNameIs(name, "distance")) {
            EffectDataJson::readFrameTrack(track, mDistanceTrack);
        } else if (jsonNameIs(name, "falloff")) {
            EffectDataJson::readFrameTrack(track, mFalloffTrack);
        } else if (jsonNameIs(name, "skew")) {
            EffectDataJson::readFrameTrack(track, mSkewTrack);
        } else if (jsonNameIs(name, "color")) {
            EffectDataJson::readTypedFrameTrack(track, mColorTrack, readColour);
        } else if (jsonNameIs(name, "alpha")) {
            EffectDataJson::readFrameTrack(track, mAlphaTrack);
        } else if (jsonNameIs(name, "blur_type")) {
            EffectDataJson::readTypedFrameTrack(track, mBlurTypeTrack, readJsonInt);
        } else if (jsonNameIs(name, "blur_amount")) {
            EffectDataJson::readFrameTrack(track, mBlurAmountTrack);
        } else if (jsonNameIs(name, "blur_offset")) {
            EffectDataJson::readFrameTrack(track, mBlurOffsetTrack);
        } else if (jsonNameIs(name, "blur_falloff")) {
            EffectDataJson::readFrameTrack(track, mBlurFalloffTrack);
        } else if (jsonNameIs(name, "blend_style")) {
            EffectDataJson::readTypedFrameTrack(track, mBlendStyleTrack, readJsonInt);
        }
    }
}

bool Reflect::isAnimated() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTracksLoaded;
}

std::string Reflect::matchName() const {
    return kMatchName;
}

// T is deduced from both the field and the value, so the two types must match exactly; that is why
// the int setters cast to int32_t.
template <class T>
void Reflect::store(T Params::*field, const T& value, bool feedsGeometry) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams.*field = value;
    if (feedsGeometry) mGeometryDirty = true;
}

void Reflect::setFloorPosition(const Vec2& position) {
    store(&Params::floorPosition, position, true);
}

void Reflect::setAngle(float degrees) {
    store(&Params::angle, degrees, true);
}

// No rebuild is needed here: the reach is passed to the reflection shader as a uniform and shapes
// neither the quads nor the box.
void Reflect::setDistance(float percent) {
    store(&Params::distance, percent, false);
}

void Reflect::setFalloff(float falloff) {
    store(&Params::falloff, falloff, false);
}

void Reflect::setSkew(float degrees) {
    store(&Params::skew, degrees, true);
}

void Reflect::setTintColor(const Color& colour) {
    store(&Params::tintColor, colour, false);
}

void Reflect::setOpacity(float percent) {
    store(&Params::opacity, percent, false);
}

void Reflect::setBlurType(int type) {
    store(&Params::blurType, static_cast<int32_t>(type), false);
}

// Marks the geometry stale because the box grows with the blur amount.
void Reflect::setBlurAmount(float percent) {
    store(&Params::blurAmount, percent, true);
}

void Reflect::setBlurOffset(float percent) {
    store(&Params::blurOffset, percent, false);
}

// Matters to the box through blurActive, which turns the blur, and with it the growth, off from
// 0.99 up.
void Reflect::setBlurFalloff(float falloff) {
    store(&Params::blurFalloff, falloff, true);
}

void Reflect::setBlendStyle(int style) {
    store(&Params::blendStyle, static_cast<int32_t>(style), false);
}

void Reflect::update(const TimeUnit& time) {
    // The bounds are extended before the base class runs, because it sizes the output from them.
    if (owner()) expandBounds(owner()->bounds(), time.frame());
    RenderEffect::update(time);
}

// The caller holds mMutex. Values go into mParams itself, so a loaded track replaces what a setter
// stored in the same field.
void Reflect::applyTracks(int64_t frame) {
    Params& p = mParams;
    // Any change marks the geometry stale, also of values it does not use.
    bool changed = take(mFloorTrack, frame, p.floorPosition);
    // The |= matters: it calls take each time, whereas || would skip the remaining fields once one
    // had changed.
    changed |= take(mAngleTrack, frame, p.angle);
    changed |= take(mDistanceTrack, frame, p.distance);
    changed |= take(mFalloffTrack, frame, p.falloff);
    changed |= take(mSkewTrack, frame, p.skew);
    changed |= take(mColorTrack, frame, p.tintColor);
    changed |= take(mAlphaTrack, frame, p.opacity);
    changed |= take(mBlurTypeTrack, frame, p.blurType);
    changed |= take(mBlurAmountTrack, frame, p.blurAmount);
    changed |= take(mBlurOffsetTrack, frame, p.blurOffset);
    changed |= take(mBlurFalloffTrack, frame, p.blurFalloff);
    changed |= take(mBlendStyleTrack, frame, p.blendStyle);
    if (changed) mGeometryDirty = true;
}

bool Reflect::expandBounds(LayerBounds& bounds, int64_t frame) {
    bool stale = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mTracksLoaded) applyTracks(frame);
        // The values are copied and the flag cleared under one lock, so a setter that runs later
        // marks the geometry stale again for the next frame and its change is not lost.
        mFrame = mParams;
        stale = mGeometryDirty;
        mGeometryDirty = false;
    }
    // Runs before the early return below, since a collapsed or adjustment owner still needs the
    // quads for drawing.
    updateGeometry(bounds, stale);
    if (owner() && (owner()->isCollapsed() || owner()->isAdjustment())) return false;
    return fitBoundsToBox(bounds, mReflectionBox);
}

void Reflect::updateGeometry(const LayerBounds& b, bool stale) {
    const Rect key(b.mOrigin, Vec2(static_cast<float>(b.mSize.x()), static_cast<float>(b.mSize.y())));
    // An empty quad means nothing has been built yet, so the first call gets past this test
    // whatever the key says.
    if (!stale && !mSourceQuad.empty() && key == mGeometryKey && b.mBaseSize == mBaseSize) return;
    const Params& p = mFrame;
    const float a = p.angle * degToRadFactor();
    // Points from the floor to the content side. At angle 0 it is (0, -1), which is up in y-down
    // pixels, while along is (1, 0).
    const Vec2 normal(std::cos(a - halfPi()), std::sin(a - halfPi()));
    const Vec2 along(std::cos(a), std::sin(a));
    const float shear = std::tan(std::clamp(p.skew, -kMostSkew, kMostSkew) * degToRadFactor());
    mBaseSize = b.mBaseSize;
    const float w = static_cast<float>(mBaseSize.x()), h = static_cast<float>(mBaseSize.y());
    // The corners go round the outline, as the triangle fan that draws them requires.
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(0, h), Vec2(w, h), Vec2(w, 0)};
    const Vec2& floor = p.floorPosition;

    mMaxDistance = 0.0f;
    for (const Vec2& c : corners) {
        const Vec2 e = c - floor;
        // Only corners strictly on the content side count.
        if (e.dot(normal) > 0.0f) mMaxDistance = std::max(mMaxDistance, (project(e, along) - e).length());
    }

    const PreviewScale scale(*this);
    const float inputW = static_cast<float>(b.mSize.x()), inputH = static_cast<float>(b.mSize.y());
    Vec2 least(0.0f, 0.0f), most(w, h);
    mSourceQuad.clear();
    mReflectedQuad.clear();
    for (const Vec2& c : corners) {
        // The mirror image samples the input at the corner's own coordinate.
        const float u = (c.x() + b.mOrigin.x()) / inputW;
        // Texture coordinates run upwards while pixels run down, hence the 1 minus. With origin
        // (10, 5) and an input of 120 by 60, corner (0, 0) gets about (0.083, 0.917).
        const float v = 1.0f - (c.y() + b.mOrigin.y()) / inputH;
        appendVertex(mSourceQuad, scale.scaleVec2(c), u, v);
        const Vec2 e = c - floor;
        // Twice the way to the floor lands on the mirror point: with the floor at y = 50, corner
        // (0, 0) goes to (0, 100).
        Vec2 r = c + (project(e, along) - e) * 2.0f;
        const Vec2 fromFloor = r - floor;
        const float k = (fromFloor - project(fromFloor, along)).length() * shear;
        // The shift grows with the distance from the floor and changes sign across it, so points
        // on the floor stay put and the image leans as one piece. At skew 45, (0, 100) is 50 past
        // the floor and moves to (50, 100).
        r += along * (k * (fromFloor.dot(normal) > 0.0f ? -1.0f : 1.0f));
        least.takeMin(r);
        most.takeMax(r);
        appendVertex(mReflectedQuad, scale.scaleVec2(r), u, v);
    }
    // least and most started from the content's own corners, so the box covers the content as well
    // as its image.
    mReflectionBox = Rect(std::round(least.x()), std::round(least.y()), std::round(most.x() - least.x()),
                          std::round(most.y() - least.y()));
    if (p.blurActive()) {
        // Room for the blur on every side: a maximum distance of 50 and an amount of 10 give 50 *
        // 10 / 100 * 2 = 10 pixels.
        const float grow = mMaxDistance * p.blurAmount / 100.0f * 2.0f;
        mReflectionBox = Rect(mReflectionBox.x() - grow, mReflectionBox.y() - grow,
                              mReflectionBox.width() + 2.0f * grow, mReflectionBox.height() + 2.0f * grow);
    }
    mGeometryKey = key;
}

}  // namespace KYVideoEngine::Core
