#pragma once

#include <memory>
#include <string>

#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {
class GLShader;
}

namespace kytest {

// A fake effect registered under "TEST_Invert": its output is its input
// with the colour inverted and the alpha kept.
class InvertEffect : public KYVideoEngine::Core::RenderEffect {
public:
    static constexpr const char* kMatchName = "TEST_Invert";

    explicit InvertEffect(KYVideoEngine::Core::RenderLayer* layer);
    InvertEffect(const InvertEffect& other);
    ~InvertEffect() override;

    std::string matchName() const override { return kMatchName; }
    void draw(KYVideoEngine::Core::GLTexture input, const KYVideoEngine::Core::TimeUnit& time) override;
    void release() override;

private:
    std::unique_ptr<KYVideoEngine::Core::GLShader> mShader;
    uint32_t mBuffer = 0;
};

}  // namespace kytest
