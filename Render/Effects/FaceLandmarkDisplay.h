#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2i.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class FullScreenRenderPass;
class GLShader;

// A diagnostic look: the picture unchanged, with a face's landmark points
// marked on it as black squares. Points are x0, y0, x1, y1, ... in pixels
// of the owner layer's content, origin top left, as the face reshape takes
// them. Without points the picture is copied. Registered as
// "ZU_Face_Landmark_Display"; the points come only from the setters.
//
// The setters may be called from another thread while frames draw: the
// points and the point size are kept under the effect's own mutex.
class FaceLandmarkDisplay : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Face_Landmark_Display";

    explicit FaceLandmarkDisplay(RenderLayer* owner);
    // Points and point size; the copy makes its own pass and program.
    FaceLandmarkDisplay(const FaceLandmarkDisplay& other);
    ~FaceLandmarkDisplay() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    std::string matchName() const override;
    // The copy pass follows the effect to its new owner.
    void setOwner(RenderPassOwner* owner) override;

    // Replaces the points (a trailing odd value is no point).
    void setLandmarks(const float* values, size_t count);
    void setPointSize(float size);
    float pointSize() const;

    // The view size the projection was last made for.
    const Vec2i& projectionSize() const { return mProjectionSize; }

private:
    void drawPoints(const std::vector<float>& points, float pointSize);

    mutable std::mutex mMutex;
    std::vector<float> mLandmarks;
    float mPointSize = 5.0f;
    // Render thread only.
    std::unique_ptr<GLShader> mProgram;
    uint32_t mVertexBuffer = 0;
    Vec2i mProjectionSize;
    Mat4 mProjection;
    std::unique_ptr<FullScreenRenderPass> mCopyPass;
};

}  // namespace KYVideoEngine::Core
