#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Reshapes up to three faces by warping texture coordinates about their
// landmarks: slims the cheeks, shaves the jaw, changes the chin, enlarges
// the eyes, narrows and shortens the nose, resizes the mouth and lifts (the
// first face) or enlarges (the others) the forehead. A face is the 68
// points of the common facial landmark markup (0-16 jaw, 17-26 brows, 27-35
// nose, 36-47 eyes, 48-67 mouth) as x0, y0, x1, y1, ... in pixels of the
// owner layer's content, origin top left; the eight strengths are shared
// by all faces. Without faces the picture is copied. Registered as
// "ZU_Face_ReShape"; faces and strengths come only from the setters.
//
// The setters may be called from another thread while frames draw: faces
// and strengths are kept under the effect's own mutex, and each draw takes
// one copy of them.
class FaceReshapeEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Face_ReShape";
    static constexpr size_t kLandmarkFloats = 136;
    static constexpr int kDrawnFaces = 3;

    struct FaceInfo {
        std::vector<float> mLandmarks;
        // Midpoints of points 36 and 39, and 42 and 45, and their distance
        // (the face's size); zero unless the face has all 68 points.
        Vec2 mLeftEyeCenter;
        Vec2 mRightEyeCenter;
        float mEyeDistance = 0.0f;
    };

    explicit FaceReshapeEffect(RenderLayer* owner);
    // The strengths; the copy has no faces and builds its own programs.
    FaceReshapeEffect(const FaceReshapeEffect& other);
    ~FaceReshapeEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    std::string matchName() const override;

    // Stored as given.
    void setFaceShaveStrength(float value);
    void setEyeEnlargeStrength(float value);
    void setChinChangeStrength(float value);
    void setFaceSlimStrength(float value);
    void setMouthAdjustStrength(float value);
    void setNoseLengthStrength(float value);
    void setNoseWidthStrength(float value);
    void setForeheadEnlargeStrength(float value);

    // Appends a face of count floats (nothing for 0). Faces after the third
    // are kept but not drawn; the caller replaces the faces for each frame
    // it analyses.
    void addFace(const float* values, size_t count);
    void clearFaces();
    size_t faceCount() const;
    FaceInfo face(size_t index) const;

    static std::string reshapeFragmentSource();

private:
    struct Strengths {
        float faceShave = 0.0f;
        float eyeEnlarge = 0.0f;
        float chinChange = 0.0f;
        float faceSlim = 0.0f;
        float mouthAdjust = 0.0f;
        float noseLength = 0.0f;
        float noseWidth = 0.0f;
        float foreheadEnlarge = 0.0f;
    };
    void setStrength(float Strengths::*field, float value);
    void drawFaces(GLShader& shader, const Strengths& strengths, const std::vector<FaceInfo>& faces);

    mutable std::mutex mMutex;
    Strengths mStrengths;
    std::vector<std::unique_ptr<FaceInfo>> mFaces;
    // Render thread only.
    std::unique_ptr<GLShader> mProgram;
    std::unique_ptr<GLShader> mCopyProgram;
    EffectQuad mVertexBuffer;
};

}  // namespace KYVideoEngine::Core
