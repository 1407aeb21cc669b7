#pragma once

#include <string>

#include "Render/Core/Color.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

// Removes a key colour (green by default) from a layer's picture: pixels
// whose chroma lies within the similarity of the key's become transparent,
// a soft band fades in above it and a spill band pulls near-key colours
// towards grey. Registered as "ZU_Chroma_Key".
//
// Only the part that the templates drive is declared here; the effect's own
// subsystem completes the class (definition parameters, edge passes, GL
// program).
class ChromaKeyEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Chroma_Key";

    explicit ChromaKeyEffect(RenderLayer* owner);
    ChromaKeyEffect(const ChromaKeyEffect& other);
    ~ChromaKeyEffect() override;

    std::string matchName() const override;

    void setKeyColor(const Color& color);
    // Each clamps to 1..1000 (thousandths of a chroma distance).
    void setSimilarity(float value);
    void setSmoothness(float value);
    void setSpillReduce(float value);

    Color keyColor() const { return mKeyColor; }
    float similarity() const { return mSimilarity; }
    float smoothness() const { return mSmoothness; }
    float spillReduce() const { return mSpillReduce; }

private:
    Color mKeyColor{0.0f, 1.0f, 0.0f, 1.0f};
    float mSimilarity = 150.0f;
    float mSmoothness = 70.0f;
    float mSpillReduce = 300.0f;
};

}  // namespace KYVideoEngine::Core
