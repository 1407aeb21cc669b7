#pragma once

#include <string>

#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

// Skin beautifying: pixels near a skin hue are smoothed by an
// edge-preserving blur, then the picture can be whitened, reddened and
// tinted pink. Registered as "ZU_Face_Touch".
//
// Only the part that the templates drive is declared here; the effect's own
// subsystem completes the class (definition parameters, generated program).
class FaceTouch : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Face_Touch";

    explicit FaceTouch(RenderLayer* owner);
    FaceTouch(const FaceTouch& other);
    ~FaceTouch() override;

    std::string matchName() const override;

    // Clamped to 0..30 pixels.
    void setBlur(float value);
    // Each clamped to 0..100 percent.
    void setWhiten(float value);
    void setRedden(float value);
    void setPinking(float value);
    void setSkinRange(float value);

    float blur() const { return mBlur; }
    float skinRange() const { return mSkinRange; }
    float whiten() const { return mWhiten; }
    float redden() const { return mRedden; }
    float pinking() const { return mPinking; }

private:
    float mBlur = 9.0f;
    float mSkinRange = 10.0f;
    float mWhiten = 30.0f;
    float mRedden = 0.0f;
    float mPinking = 0.0f;
};

}  // namespace KYVideoEngine::Core
