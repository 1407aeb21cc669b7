#pragma once

#include <memory>
#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/GeneralEffectBase.h"

namespace KYVideoEngine::Core {

class GLShader;

// The base of the JSON-defined effects that draw their input once through
// one program of fixed text (halftone, bricks, engraving):
// - the program is made in the constructor from vertexSource() and the
//   subclass's fragment text, "position" at location 0 and "inCoords" at 1,
//   and built at its first use; the copy makes its own, and no GL object is
//   ever shared;
// - draw: nothing for an input with texture name 0; otherwise blending
//   off, the program, "flip", the input as "videoTexture" on unit 0,
//   "viewPort" (the owner's bounds at the preview scale), then setUniforms
//   (the subclass's own), the fan, and the arrays and buffer unbound.
// Subclasses read their parameters in update (GeneralEffectBase's getters)
// and end it with RenderEffect::update.
class GeneralOnePassEffect : public GeneralEffectBase {
public:
    ~GeneralOnePassEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;

    // The vertex stage: "uv" addresses the input in its own row order
    // (flip -1 for an input stored bottom-up).
    static std::string vertexSource();

    GLShader* shader() const { return mShader.get(); }
    const std::string& fragmentSource() const { return mFragmentSource; }

protected:
    GeneralOnePassEffect(RenderLayer* owner, std::string fragmentSource);
    GeneralOnePassEffect(const GeneralOnePassEffect& other);

    // With the program in use; viewPort in output pixels.
    virtual void setUniforms(GLShader& shader, const Vec2& viewPort) = 0;

private:
    std::string mFragmentSource;
    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
};

}  // namespace KYVideoEngine::Core
