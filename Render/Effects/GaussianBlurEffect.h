#pragma once

#include <string>

#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

// Blurs a layer's picture with a separable Gaussian kernel. Registered as
// "ZU_Gaussian_Blur" (and the aliases its own subsystem adds).
//
// Only the part that the templates drive is declared here; the effect's own
// subsystem completes the class (radius track, silhouette colour, programs).
class GaussianBlurEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Gaussian_Blur";

    explicit GaussianBlurEffect(RenderLayer* owner);
    GaussianBlurEffect(const GaussianBlurEffect& other);
    ~GaussianBlurEffect() override;

    std::string matchName() const override;

    // Pixels of the full-size picture, brought to a whole number.
    void setRadius(float value);
    float radius() const { return mRadius; }

private:
    float mRadius = 2.0f;
};

}  // namespace KYVideoEngine::Core
