#pragma once

#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Graph/RenderNullLayer.h"

namespace KYVideoEngine::Core {

// A null layer that is a camera: its transform places the eye (its GL world
// matrix is the view of 3D layers) and its perspective projection comes from
// a vertical field of view, an aspect ratio and two clip planes. The focal
// length can follow a per-frame list from the template ("focal").
class RenderCameraLayer : public RenderNullLayer {
public:
    static constexpr float kDefaultFieldOfView = 45.0f;
    static constexpr float kDefaultNear = 1.0f;
    static constexpr float kDefaultFar = 200000.0f;

    // The viewport is the composition's unscaled size.
    explicit RenderCameraLayer(RenderComp* parent);
    // The focal length last set starts at 0 in the copy.
    RenderCameraLayer(const RenderCameraLayer& other);
    ~RenderCameraLayer() override;

    // Follows a size change of its composition and the frame's focal length.
    void update(const TimeUnit& time) override;
    // The layer keys, then "focal": a number, or a data file with an array.
    void load(const rapidjson::Value& value, Config* config) override;

    Mat4& cameraMatrix() { return mCameraMatrix; }
    // The view of 3D layers: the inverse of the camera's GL world matrix
    // (identity when that cannot be inverted).
    Mat4 viewMatrix(bool scaled);
    Mat4 viewMatrixAt(int64_t frame, bool scaled);
    // Each setter does nothing (not even a rebuild) for the stored value.
    void setFieldOfView(float degrees, bool rebuild);
    void setAspect(float aspect, bool rebuild);
    void setClipPlanes(float nearPlane, float farPlane, bool rebuild);
    // aspect = width / height.
    void setViewportSize(int width, int height, bool rebuild);
    // field of view = 2 atan(height / 2 / focal).
    void setFocalLength(float focal, bool rebuild);
    // From the field of view: height / 2 / tan(fov / 2).
    float focalLength() const;
    float fieldOfView() const { return mFieldOfView; }
    float nearPlane() const { return mNear; }
    float farPlane() const { return mFar; }
    float aspect() const { return mAspect; }
    int viewportWidth() const { return mViewportWidth; }
    int viewportHeight() const { return mViewportHeight; }
    const std::vector<float>& focalValues() const { return mFocalValues; }
    void rebuildProjection();

private:
    Mat4 mCameraMatrix;
    float mFieldOfView = kDefaultFieldOfView;
    float mNear = kDefaultNear;
    float mFar = kDefaultFar;
    float mAspect = 1.7777778f;
    int32_t mViewportWidth = 1920;
    int32_t mViewportHeight = 1080;
    std::vector<float> mFocalValues;
    float mFocalLength = 0.0f;
};

}  // namespace KYVideoEngine::Core
