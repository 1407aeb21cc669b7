// The fake effects of the drawing tests of the render graph and their
// registrations.
#include <rapidjson/document.h>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"
#include "tests/support/InvertEffect.h"
#include "tests/support/PadEffect.h"

namespace kytest {

using namespace KYVideoEngine::Core;

namespace {

// Constructed during static initialisation, before main() starts the tests.
const RenderEffectRegistrar<InvertEffect> invertRegistrar(InvertEffect::kMatchName);
const RenderEffectRegistrar<PadEffect> padRegistrar(PadEffect::kMatchName);

}  // namespace

InvertEffect::InvertEffect(RenderLayer* layer) : RenderEffect(layer) {}

// Only the base is copied. The shader and the buffer start empty, so the copy makes its own on its
// first draw and two effects never delete the same GL objects.
InvertEffect::InvertEffect(const InvertEffect& other) : RenderEffect(other) {}

InvertEffect::~InvertEffect() {
    // The qualified name states that this class's version runs: a destructor does not reach
    // overrides of derived classes.
    InvertEffect::release();
}

void InvertEffect::release() {
    mShader.reset();
    deleteQuadBuffer(mBuffer);
    RenderEffect::release();
}

void InvertEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    // GL objects are made on the first draw rather than in the constructor, so an effect can be
    // built and loaded without a current context.
    if (!mShader) {
        mShader = std::make_unique<GLShader>(
            "attribute vec2 position; attribute vec2 inCoords; varying vec2 coords;\n"
            "void main() { gl_Position = vec4(position, 0.0, 1.0); coords = inCoords; }\n",
            "varying vec2 coords; uniform sampler2D image;\n"
            "void main() { vec4 c = texture2D(image, coords); gl_FragColor = vec4(1.0 - c.rgb, c.a); }\n");
        mShader->bindAttribute("position", 0);
        mShader->bindAttribute("inCoords", 1);
    }
    if (mBuffer == 0) mBuffer = createQuadBuffer(kFullScreenQuad);
    OpenGLSuite* gl = readyOpenGLSuite();
    // With blending on, the inverted colour would be mixed with what the target already holds, and
    // the alpha would not arrive unchanged.
    gl->glDisable(GL_BLEND);
    mShader->use();
    mShader->setTexture("image", GL_TEXTURE_2D, input.id(), 0);
    drawQuad(*mShader, mBuffer, GL_TRIANGLE_FAN);
    mShader->unuse();
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

PadEffect::PadEffect(RenderLayer* layer) : RenderEffect(layer) {}

// The copy pass is left out, since it was made for the owner of the other effect; draw() makes a
// new one when needed.
PadEffect::PadEffect(const PadEffect& other) : RenderEffect(other), mMargin(other.mMargin) {}

PadEffect::~PadEffect() = default;

bool PadEffect::expandBounds(LayerBounds& bounds, int64_t /*frame*/) {
    // With a margin of 10 a 100 x 50 box becomes 120 x 70. The origin adds up over several
    // effects, while the offset is overwritten and holds this effect's margin alone.
    bounds.mSize = bounds.mSize + Vec2i(2 * mMargin, 2 * mMargin);
    const Vec2 margin(static_cast<float>(mMargin), static_cast<float>(mMargin));
    bounds.mOrigin = bounds.mOrigin + margin;
    bounds.mOffset = margin;
    return true;
}

void PadEffect::update(const TimeUnit& time) {
    if (RenderLayer* layer = owner()) {
        // Taken before expandBounds() changes the same bounds, otherwise it would record the
        // enlarged size.
        mLastInputSize = layer->bounds().mSize;
        expandBounds(layer->bounds(), time.frame());
    }
    RenderEffect::update(time);
}

void PadEffect::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    // The current viewport is the enlarged box and is put back after the copy. For 120 x 70 at (0,
    // 0) and a margin of 10, the input is drawn at (10, 10) with 100 x 50.
    GLint box[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, box);
    if (!mCopy) {
        mCopy = std::make_unique<FullScreenRenderPass>(owner());
        mCopy->setPlainCopy(true);
    }
    // The input fills the box less the margins.
    gl->glViewport(box[0] + mMargin, box[1] + mMargin, box[2] - 2 * mMargin, box[3] - 2 * mMargin);
    mCopy->render(input, time);
    gl->glViewport(box[0], box[1], box[2], box[3]);
}

void PadEffect::load(const rapidjson::Value& value, Config* /*config*/) {
    // A value that is no object, or a margin that is missing or not an integer, leaves the margin
    // as it was.
    if (!value.IsObject()) return;
    if (auto it = value.FindMember("margin"); it != value.MemberEnd() && it->value.IsInt())
        mMargin = it->value.GetInt();
}

void PadEffect::release() {
    mCopy.reset();
    RenderEffect::release();
}

}  // namespace kytest
