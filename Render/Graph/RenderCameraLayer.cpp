/*
 * Turns a field of view, an aspect ratio and two clip planes into a frustum matrix, and the
 * layer's world matrix into a view matrix by inverting it. load() gathers focal lengths, and
 * update() picks one by frame index and converts it to a field of view with the viewport height.
 * The setters rebuild the projection only when asked, so several values can change before one
 * rebuild; until then cameraMatrix() still returns the earlier projection.
 */
#include "Render/Graph/RenderCameraLayer.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Graph/JsonAssetFile.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

namespace {

Mat4 inverseOrIdentity(const Mat4& m) {
    Mat4 inverse;
    if (!Mat4::invert(m, inverse)) inverse.setIdentity();
    return inverse;
}

}  // namespace

RenderCameraLayer::RenderCameraLayer(RenderComp* parent) : RenderNullLayer(parent) {
    setCameraMarker(true);
    setFlags(kFlagCamera, true);
    // Without a parent the default 1920 x 1080 stays. The call also builds the first projection.
    setViewportSize(parent ? parent->width(false) : mViewportWidth,
                    parent ? parent->height(false) : mViewportHeight, true);
}

RenderCameraLayer::RenderCameraLayer(const RenderCameraLayer& other)
    : RenderNullLayer(other),
      mFieldOfView(other.mFieldOfView),
      mNear(other.mNear),
      mFar(other.mFar),
      mAspect(other.mAspect),
      mViewportWidth(other.mViewportWidth),
      mViewportHeight(other.mViewportHeight),
      mFocalValues(other.mFocalValues) {
    setCameraMarker(true);
    setFlags(kFlagCamera, true);
    // The matrix is not in the list above; it is computed again from the copied values.
    rebuildProjection();
}

RenderCameraLayer::~RenderCameraLayer() = default;

void RenderCameraLayer::load(const rapidjson::Value& value, Config* config) {
    RenderLayer::load(value, config);
    const auto* focal = jsonMember(value, "focal");
    if (!focal) return;
    float focalLength = 0.0f;
    if (focal->IsNumber()) {
        // A number past the float range is no focal length.
        if (readJsonFloat(*focal, focalLength)) mFocalValues.push_back(focalLength);
        return;
    }
    if (!focal->IsString() || !config) return;
    const auto file = config->readDataFile(focal->GetString());
    if (!file) return;
    rapidjson::Document document;
    // The smaller of the two sizes bounds the parse, so it cannot run past the end of the content
    // string.
    const size_t length = std::min<size_t>(static_cast<size_t>(file->size()), file->content().size());
    if (!parseJsonDocument(document, file->content().c_str(), length) || !document.IsArray()) {
        logWarn("RenderCameraLayer %s: focal data %s is not a JSON array", uuid().c_str(),
                focal->GetString());
        return;
    }
    for (const auto& element : document.GetArray()) {
        // An element that is refused adds no entry, so the values after it move one frame earlier.
        if (readJsonFloat(element, focalLength)) mFocalValues.push_back(focalLength);
    }
}

void RenderCameraLayer::update(const TimeUnit& time) {
    RenderLayer::update(time);
    const int w = width(false);
    const int h = height(false);
    // The viewport is settled before the focal length, because setFocalLength() works from the
    // viewport height.
    if (w != mViewportWidth || h != mViewportHeight) setViewportSize(w, h, true);
    if (mFocalValues.empty()) return;
    const int64_t frame = time.frame();
    // Frames outside the list take its last value: with 50 and 60 loaded, frame 0 gives 50, and
    // frames 1, 7 and -1 give 60.
    const float value = frame >= 0 && static_cast<uint64_t>(frame) < mFocalValues.size()
                            ? mFocalValues[static_cast<size_t>(frame)]
                            : mFocalValues.back();
    // A NaN compares unequal and is taken; the field of view then follows it.
    if (!(value == mFocalLength)) setFocalLength(value, true);
}

void RenderCameraLayer::setFieldOfView(float degrees, bool rebuild) {
    if (degrees == mFieldOfView) return;
    mFieldOfView = degrees;
    if (rebuild) rebuildProjection();
}

void RenderCameraLayer::setAspect(float aspect, bool rebuild) {
    if (aspect == mAspect) return;
    mAspect = aspect;
    if (rebuild) rebuildProjection();
}

void RenderCameraLayer::setClipPlanes(float nearPlane, float farPlane, bool rebuild) {
    if (nearPlane == mNear && farPlane == mFar) return;
    mNear = nearPlane;
    mFar = farPlane;
    if (rebuild) rebuildProjection();
}

void RenderCameraLayer::setViewportSize(int width, int height, bool rebuild) {
    mViewportWidth = width;
    mViewportHeight = height;
    if (height == 0) {
        logWarn("RenderCameraLayer %s: viewport height 0, the aspect stays %f", uuid().c_str(), mAspect);
    } else {
        mAspect = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
    }
    if (rebuild) rebuildProjection();
}

void RenderCameraLayer::setFocalLength(float focal, bool rebuild) {
    mFocalLength = focal;
    // With a height of 1080 and a focal length of 540 this is 2 atan(1), or 90 degrees.
    mFieldOfView = 2.0f * std::atan(0.5f * static_cast<float>(mViewportHeight) / focal) * radToDegFactor();
    if (rebuild) rebuildProjection();
}

float RenderCameraLayer::focalLength() const {
    // The inverse of setFocalLength(): 90 degrees at a height of 1080 gives 540 again.
    return 0.5f * static_cast<float>(mViewportHeight) / std::tan(mFieldOfView * 0.5f * degToRadFactor());
}

void RenderCameraLayer::rebuildProjection() {
    // Half the height of the near plane. With near 1, 90 degrees and an aspect of 1.5, top is 1
    // and w is 3, so the frustum spans -1.5 to 1.5 across and -1 to 1 upwards.
    const float top = mNear * std::tan(mFieldOfView * 0.5f * degToRadFactor());
    const float w = mAspect * 2.0f * top;
    mCameraMatrix.setToFrustum(-w / 2, w / 2, -top, top, mNear, mFar);
}

Mat4 RenderCameraLayer::viewMatrix(bool scaled) {
    return inverseOrIdentity(worldMatrix(scaled));
}

Mat4 RenderCameraLayer::viewMatrixAt(int64_t frame, bool scaled) {
    return inverseOrIdentity(worldMatrixAt(frame, scaled));
}

}  // namespace KYVideoEngine::Core
