// The effects that the templates create by match name, before the effect
// subsystem builds them: they keep the values they are given (clamped as the
// real effects clamp them) and never apply, so the layers that carry them
// draw their picture unchanged.
#include <algorithm>
#include <cmath>

#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {

ChromaKeyEffect::ChromaKeyEffect(RenderLayer* owner) : RenderEffect(owner) {}
ChromaKeyEffect::ChromaKeyEffect(const ChromaKeyEffect& other) = default;
ChromaKeyEffect::~ChromaKeyEffect() = default;
std::string ChromaKeyEffect::matchName() const {
    return kMatchName;
}
void ChromaKeyEffect::setKeyColor(const Color& color) {
    mKeyColor = color;
}
void ChromaKeyEffect::setSimilarity(float value) {
    mSimilarity = std::clamp(value, 1.0f, 1000.0f);
}
void ChromaKeyEffect::setSmoothness(float value) {
    mSmoothness = std::clamp(value, 1.0f, 1000.0f);
}
void ChromaKeyEffect::setSpillReduce(float value) {
    mSpillReduce = std::clamp(value, 1.0f, 1000.0f);
}

FaceTouch::FaceTouch(RenderLayer* owner) : RenderEffect(owner) {}
FaceTouch::FaceTouch(const FaceTouch& other) = default;
FaceTouch::~FaceTouch() = default;
std::string FaceTouch::matchName() const {
    return kMatchName;
}
void FaceTouch::setBlur(float value) {
    mBlur = std::clamp(value, 0.0f, 30.0f);
}
void FaceTouch::setWhiten(float value) {
    mWhiten = std::clamp(value, 0.0f, 100.0f);
}
void FaceTouch::setRedden(float value) {
    mRedden = std::clamp(value, 0.0f, 100.0f);
}
void FaceTouch::setPinking(float value) {
    mPinking = std::clamp(value, 0.0f, 100.0f);
}
void FaceTouch::setSkinRange(float value) {
    mSkinRange = std::clamp(value, 0.0f, 100.0f);
}

GaussianBlurEffect::GaussianBlurEffect(RenderLayer* owner) : RenderEffect(owner) {}
GaussianBlurEffect::GaussianBlurEffect(const GaussianBlurEffect& other) = default;
GaussianBlurEffect::~GaussianBlurEffect() = default;
std::string GaussianBlurEffect::matchName() const {
    return kMatchName;
}
void GaussianBlurEffect::setRadius(float value) {
    mRadius = std::round(value);
}

namespace {

// A stand-in never runs in a layer's chain.
template <class Effect>
class PassThrough final : public Effect {
public:
    using Effect::Effect;
    bool isApplicable() const override { return false; }
};

const RenderEffectRegistrar<PassThrough<ChromaKeyEffect>> chromaKeyRegistrar(ChromaKeyEffect::kMatchName);
const RenderEffectRegistrar<PassThrough<FaceTouch>> faceTouchRegistrar(FaceTouch::kMatchName);
const RenderEffectRegistrar<PassThrough<GaussianBlurEffect>> blurRegistrar(GaussianBlurEffect::kMatchName);

}  // namespace

}  // namespace KYVideoEngine::Core
