#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/text/TextSourceProvider.h"

namespace KYVideoEngine::Core {

// The text frame provider of contexts without instancing and vertex-array
// objects (OpenGL ES, desktop OpenGL up to 2.1): every glyph quad is
// transformed on the CPU into four vertices and drawn as two indexed
// triangles, all characters in one call. Everything else is
// TextSourceProvider's.
class TextSourceProvider2 : public TextSourceProvider {
public:
    TextSourceProvider2(const std::string& jsonPath, RenderManager* renderManager, bool animate);
    TextSourceProvider2(const rapidjson::Value& json, RenderManager* renderManager, bool animate);
    TextSourceProvider2(TextBuilder* builder, RenderManager* renderManager, bool animate);
    ~TextSourceProvider2() override;

    // Six per character: the triangles (0, 1, 2) and (2, 0, 3) of its quad.
    const std::vector<uint32_t>& indices() const { return mIndices; }
    // Vertex attribute arrays the last draw enabled (and disabled again).
    int enabledAttributes() const { return mEnabledAttributes; }

protected:
    void buildVertices(const std::vector<AnimationData>& animation) override;
    void uploadVertices() override;
    void createShaders() override;
    void drawGlyphs(int width, int height, int x, int y) override;

private:
    std::vector<uint32_t> mIndices;
    uint32_t mIndexBuffer = 0;
    int mEnabledAttributes = 0;
};

}  // namespace KYVideoEngine::Core
