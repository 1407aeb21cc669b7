#pragma once

#include <memory>
#include <string>

#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {
class FullScreenRenderPass;
}

namespace kytest {

// A fake effect registered under "TEST_Pad" that needs room around the
// picture, as a blur or a shadow does: its update enlarges the layer's
// content box by "margin" pixels on every side (10 unless its JSON says
// otherwise) and its output is its input, unchanged, in the middle of the
// enlarged box.
class PadEffect : public KYVideoEngine::Core::RenderEffect {
public:
    static constexpr const char* kMatchName = "TEST_Pad";

    explicit PadEffect(KYVideoEngine::Core::RenderLayer* layer);
    PadEffect(const PadEffect& other);
    ~PadEffect() override;

    std::string matchName() const override { return kMatchName; }
    bool expandBounds(KYVideoEngine::Core::LayerBounds& bounds, int64_t frame) override;
    void update(const KYVideoEngine::Core::TimeUnit& time) override;
    void draw(KYVideoEngine::Core::GLTexture input, const KYVideoEngine::Core::TimeUnit& time) override;
    void load(const rapidjson::Value& value, KYVideoEngine::Core::Config* config) override;
    void release() override;

    int margin() const { return mMargin; }
    // The size of the input of the last draw (the content box before it).
    KYVideoEngine::Core::Vec2i lastInputSize() const { return mLastInputSize; }

private:
    int mMargin = 10;
    KYVideoEngine::Core::Vec2i mLastInputSize;
    std::unique_ptr<KYVideoEngine::Core::FullScreenRenderPass> mCopy;
};

}  // namespace kytest
