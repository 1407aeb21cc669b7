/*
 * Shrinks a matte in one shader pass by multiplying each alpha with the smallest one found around
 * the pixel. The setters store radius and margins under the mutex, and draw() copies both out,
 * scales them to the preview size and passes them on as uniforms. Neither load() nor update()
 * plays a part, so a changed value shows from the next draw on.
 */
#include "Render/Effects/EdgeChokerEffect.h"

#include "Render/Core/Vec2i.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<EdgeChokerEffect> registrar(EdgeChokerEffect::kMatchName);

// The margins arrive in output pixels and are compared as fractions of the
// picture; samples past its edge read the edge (clamped coordinates).
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform vec2 iResolution;\n"
    "uniform float WIDTH;\n"
    "uniform vec4 rect;\n"
    "const int SAMPLES = 64;\n"
    "const float PI = 3.14159265359;\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    vec2 t = textureCoords;\n"
    "    vec4 margin = rect / vec4(iResolution.y, iResolution.y, iResolution.x, iResolution.x);\n"
    "    float m = c.a;\n"
    "    if (margin.z <= t.x && t.x <= 1.0 - margin.w && margin.x <= t.y && t.y <= 1.0 - margin.y) {\n"
    "        if (WIDTH > 0.0) {\n"
    "            float angle = 0.0;\n"
    "            for (int i = 0; i < SAMPLES; i++) {\n"
    "                angle += PI / 32.0;\n"
    "                vec2 s = (t * iResolution + WIDTH * vec2(cos(angle), sin(angle))) / iResolution;\n"
    "                m = min(m, texture2D(texture, clamp(s, 0.0, 1.0)).a);\n"
    "            }\n"
    "        }\n"
    "    } else {\n"
    "        m = 0.0;\n"
    "    }\n"
    "    gl_FragColor = vec4(c.rgb, c.a * m);\n"
    "}\n";

}  // namespace

EdgeChokerEffect::EdgeChokerEffect(RenderLayer* owner)
    : RenderEffect(owner), mProgram(makeQuadShader(effectVertexShader(), kFragment)) {}

// The program is compiled anew, as a GLShader has a single owner. Radius and margins are copied in
// the body, not in the initialiser list, so that the other effect's lock covers both while its
// setters may be running.
EdgeChokerEffect::EdgeChokerEffect(const EdgeChokerEffect& other)
    : RenderEffect(other),
      mProgram(makeQuadShader(effectVertexShader(), kFragment)),
      mVertexBuffer(other.mVertexBuffer) {
    std::lock_guard<std::mutex> lock(other.mMutex);
    mWidth = other.mWidth;
    mRect = other.mRect;
}

EdgeChokerEffect::~EdgeChokerEffect() = default;

std::string EdgeChokerEffect::matchName() const {
    return kMatchName;
}

// The setters can change the values between any two frames, so the effect reports itself as
// animated whatever they hold.
bool EdgeChokerEffect::isAnimated() const {
    return true;
}

std::string EdgeChokerEffect::fragmentSource() {
    return kFragment;
}

void EdgeChokerEffect::setWidth(float width) {
    std::lock_guard<std::mutex> lock(mMutex);
    mWidth = width;
}

// All four margins change under one lock, so a frame cannot mix old and new ones. Radius and
// margins are set separately, though, and a frame drawn between the two calls has one new and one
// old.
void EdgeChokerEffect::setRect(float x, float y, float z, float w) {
    std::lock_guard<std::mutex> lock(mMutex);
    mRect.set(x, y, z, w);
}

float EdgeChokerEffect::width() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mWidth;
}

Vec4 EdgeChokerEffect::rect() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRect;
}

// The lock is held just for the copy, so a setter on another thread does not wait for GL work.
void EdgeChokerEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    float width = 0.0f;
    Vec4 rect;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        width = mWidth;
        rect = mRect;
    }
    if (!mVertexBuffer.bind(*mProgram, input)) return;
    GLShader& shader = *mProgram;
    // Picture size, radius and margins must all go through the same scale, because the shader only
    // uses their ratios. At half scale a left margin of 96 on a width of 1920 becomes 48 on 960,
    // still 0.05 of the picture.
    const PreviewScale scale(*this);
    const Vec2i view = scale.scaleSize(owner() ? owner()->bounds().mSize : Vec2i());
    shader.setUniform2f("iResolution", static_cast<float>(view.x()), static_cast<float>(view.y()));
    shader.setUniform1f("WIDTH", scale.scaleFloat(width));
    shader.setUniform4f("rect", scale.scaleFloat(rect.x()), scale.scaleFloat(rect.y()),
                        scale.scaleFloat(rect.z()), scale.scaleFloat(rect.w()));
    mVertexBuffer.drawAndUnbind(shader);
}

}  // namespace KYVideoEngine::Core
