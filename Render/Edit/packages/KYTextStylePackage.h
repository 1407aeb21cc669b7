#pragma once

#include <string>

#include "Render/Core/Color.h"
#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// A text style package ("mod_type" 7): fill and stroke colour, stroke width
// and stroke order from its config's "style" object. Stroke order 1 (the
// default) draws the stroke first and the fill over it; 0 the stroke over
// the fill ("strokeOverFill" true).
class KYTextStylePackage : public KYConfigBasedPackage {
public:
    explicit KYTextStylePackage(const std::string& folder);

    bool isValid() const override;
    KYVideoEngine::Core::Color& fillColor() { return mFillColor; }
    KYVideoEngine::Core::Color& strokeColor() { return mStrokeColor; }
    float strokeWidth() const { return mStrokeWidth; }
    int strokeOrder() const { return mStrokeOrder; }

private:
    KYVideoEngine::Core::Color mFillColor{1.0f, 1.0f, 1.0f, 1.0f};
    KYVideoEngine::Core::Color mStrokeColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mStrokeWidth = 0.0f;
    int mStrokeOrder = 1;
};

}  // namespace KYEdit
