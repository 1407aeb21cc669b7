#pragma once

#include "Render/Core/Color.h"

namespace KYVideoEngine::Core {

class ChromaKeyEffect;
class RenderAVLayer;

// One chroma-key effect bound to one camera layer. Suspending takes the
// effect out of the layer's chain without deleting it.
class CameraChromaKey {
public:
    CameraChromaKey() = default;
    ~CameraChromaKey();
    CameraChromaKey(const CameraChromaKey&) = delete;
    CameraChromaKey& operator=(const CameraChromaKey&) = delete;

    // Creates "ZU_Chroma_Key" first in the layer's chain with this key's
    // values; without that effect the key stays inert.
    void attach(RenderAVLayer* layer);
    // Takes the effect off the layer and deletes it.
    void detach();
    void setSuspended(bool suspended);
    void apply();
    ChromaKeyEffect* effect() const { return mEffect; }
    RenderAVLayer* layer() const { return mLayer; }

private:
    Color mKeyColor{0.0f, 1.0f, 0.0f, 1.0f};
    float mSimilarity = 70.0f;
    float mSmoothness = 50.0f;
    float mSpillReduce = 50.0f;
    RenderAVLayer* mLayer = nullptr;
    ChromaKeyEffect* mEffect = nullptr;
    // Out of the layer's chain (then this object owns the effect).
    bool mSuspended = false;
};

}  // namespace KYVideoEngine::Core
