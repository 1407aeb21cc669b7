#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/KeyBandSettings.h"
#include "Render/Effects/KeyEdgePasses.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// The chroma key for up to three key colours at once: a pixel is keyed by
// its chroma distance to the nearest of them (the pixel's own, without the
// chroma key's box filter), with the same bands and the same edge passes
// (KeyEdgePasses). The edge widths are working pixels, used as set at any
// preview scale. Green is the one key colour of a new effect. A slot
// without a colour holds the chroma (9, 9), far outside the chroma square,
// so it keys nothing.
//
// Not registered: only the edit interface makes it, and drives it by the
// setters; matchName answers "ZU_MULTIPLE_COLOR_KEY". The setters may be
// called from another thread while frames draw: the values are kept under
// the effect's own mutex and each update takes one copy of them.
class MultipleColorKeyEffect : public RenderEffect, public KeyBandSettings {
public:
    static constexpr const char* kMatchName = "ZU_MULTIPLE_COLOR_KEY";
    static constexpr size_t kMaxColors = 3;

    explicit MultipleColorKeyEffect(RenderLayer* owner);
    // The colours and values, and a program of its own.
    MultipleColorKeyEffect(const MultipleColorKeyEffect& other);
    ~MultipleColorKeyEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // Deletes both destinations and the feather's programs.
    void release() override;
    void update(const TimeUnit& time) override;
    std::string matchName() const override;

    // Replaces the list by its first three colours (alpha not used). The
    // bands and edge widths are set through KeyBandSettings (the widths in
    // working pixels).
    void setKeyColors(const std::vector<Color>& colors);

    std::vector<Color> keyColors() const;
    std::array<Vec2, kMaxColors> keyChromas() const;

    GLShader* shader() const { return mShader.get(); }
    const KeyEdgePasses& edges() const { return mEdges; }
    static const char* fragmentSource();

private:
    void keyPass(GLTexture input);

    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
    KeyEdgePasses mEdges;
    mutable std::mutex mMutex;
    // The keys, under mMutex.
    std::vector<Color> mKeyColors;
    std::array<Vec2, kMaxColors> mKeyChromas;
    // Render thread: the copies the last update took.
    std::array<Vec2, kMaxColors> mDrawnChromas;
    Bands mDrawn;
};

}  // namespace KYVideoEngine::Core
