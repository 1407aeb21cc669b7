#pragma once

#include <memory>

namespace KYVideoEngine::Core {
class Config;
class RenderAVLayer;
class RenderEffect;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace kybench {

// A render root of the size (25 fps, 250 frames) for the effect benchmarks,
// with one layer covering it that owns the effects measured.
class EffectBenchRoot {
public:
    EffectBenchRoot(int width, int height);
    ~EffectBenchRoot();
    EffectBenchRoot(const EffectBenchRoot&) = delete;
    EffectBenchRoot& operator=(const EffectBenchRoot&) = delete;

    KYVideoEngine::Core::RenderManager& root() { return *mRoot; }
    KYVideoEngine::Core::RenderAVLayer* owner() const { return mOwner; }
    // Another layer covering the root, at the end of its list.
    KYVideoEngine::Core::RenderAVLayer* addLayer();

private:
    int mWidth;
    int mHeight;
    std::unique_ptr<KYVideoEngine::Core::Config> mConfig;
    std::unique_ptr<KYVideoEngine::Core::RenderManager> mRoot;
    KYVideoEngine::Core::RenderAVLayer* mOwner = nullptr;
};

}  // namespace kybench
