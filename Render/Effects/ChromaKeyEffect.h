#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/Effects/KeyBandSettings.h"
#include "Render/Effects/KeyEdgePasses.h"

namespace KYVideoEngine::Core {

class GLShader;

// Removes a key colour (green by default) from a layer's picture. Each
// pixel's chroma (KeyChroma) is compared with the key's, the distance
// box-filtered over the pixel and its four half-diagonal neighbours: pixels
// within the similarity of the key become transparent, a soft band of the
// smoothness's width fades in above it, and a spill band of its own width
// pulls near-key colours towards their grey. The three are thousandths of a
// chroma distance. The matte may then be thinned and feathered
// (KeyEdgePasses), by widths in pixels of the full-size picture taken to the
// preview scale at every frame.
//
// Registered as "ZU_Chroma_Key" for templates, whose definition (the
// effect entry, GeneralEffectBase) may animate every setting: parameter 1
// the key colour, 2 to 4 similarity, smoothness and spill, 5 the thinning
// width and 6 the feather radius; their values are used as read (a
// smoothness or spill of 0 is held to 1e-5 of a distance, since the bands
// divide by it). The edit interface and the camera templates drive it by
// the setters. The match name is the definition's "name": an effect made
// directly answers "" until a definition loads.
//
// The setters may be called from another thread while frames draw: the
// values are kept under the effect's own mutex and each update takes one
// copy of them for its draw.
class ChromaKeyEffect : public GeneralEffectBase, public KeyBandSettings {
public:
    static constexpr const char* kMatchName = "ZU_Chroma_Key";

    explicit ChromaKeyEffect(RenderLayer* owner);
    ChromaKeyEffect(RenderManager* manager, bool offscreen);
    // The definition, the values and its own program; no pass or
    // destination of the source's.
    ChromaKeyEffect(const ChromaKeyEffect& other);
    ~ChromaKeyEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // Deletes both destinations and the feather's programs.
    void release() override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    // Also works out the key's chroma; the alpha plays no part. The bands
    // and edge widths are set through KeyBandSettings (the widths in pixels
    // of the full-size picture).
    void setKeyColor(const Color& color);

    Color keyColor() const;
    Vec2 keyChroma() const;

    // Render-thread state, for tests: the key program and the edge pipeline
    // of the last draw.
    GLShader* shader() const { return mShader.get(); }
    const KeyEdgePasses& edges() const { return mEdges; }

    static const char* fragmentSource();

private:
    void bindParameters();
    void keyPass(GLTexture input, const Vec2i& size);

    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
    KeyEdgePasses mEdges;
    mutable std::mutex mMutex;
    // The key, under mMutex.
    Color mKeyColor{0.0f, 1.0f, 0.0f, 1.0f};
    Vec2 mKeyChroma;
    // Render thread: the copies the last update took, with the edge widths
    // at the preview scale.
    Vec2 mDrawnChroma;
    Bands mDrawn;
    float mDrawnThin = 0.0f;
    float mDrawnFeather = 0.0f;
    std::array<const EffectParameter*, 6> mParameters{};
};

}  // namespace KYVideoEngine::Core
