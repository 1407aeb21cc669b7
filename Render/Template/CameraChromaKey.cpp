/*
 * Creates the effect, passes its values on and moves it in and out of the layer's chain. Ownership
 * moves with it: the chain holds the effect while active, this object while suspended.
 */
#include "Render/Template/CameraChromaKey.h"

#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Graph/RenderAVLayer.h"

namespace KYVideoEngine::Core {

CameraChromaKey::~CameraChromaKey() {
    // A suspended effect is in no chain: nobody else would delete it.
    if (mSuspended) delete mEffect;
}

// If no chroma-key effect can be made, mEffect stays null and the other methods do nothing.
void CameraChromaKey::attach(RenderAVLayer* layer) {
    mLayer = layer;
    if (!layer) return;
    RenderEffect* made = RenderEffect::create(ChromaKeyEffect::kMatchName, layer);
    mEffect = dynamic_cast<ChromaKeyEffect*>(made);
    if (!mEffect) {
        delete made;
        return;
    }
    layer->insertEffect(mEffect, 0);
    apply();
}

// Needs the layer to be alive, since an active effect is removed through it.
void CameraChromaKey::detach() {
    if (!mLayer || !mEffect) return;
    if (mSuspended)
        delete mEffect;
    else
        mLayer->removeEffect(mEffect, true);
    mEffect = nullptr;
    mSuspended = false;
}

void CameraChromaKey::setSuspended(bool suspended) {
    // An unchanged state returns early, so the effect is never inserted twice in a row or removed
    // when already out.
    if (!mLayer || !mEffect || suspended == mSuspended) return;
    if (suspended)
        mLayer->removeEffect(mEffect, false);
    else
        mLayer->insertEffect(mEffect, 0);
    mSuspended = suspended;
}

void CameraChromaKey::apply() {
    if (!mEffect) return;
    mEffect->setKeyColor(mKeyColor);
    mEffect->setSimilarity(mSimilarity);
    mEffect->setSmoothness(mSmoothness);
    mEffect->setSpillReduce(mSpillReduce);
}

}  // namespace KYVideoEngine::Core
