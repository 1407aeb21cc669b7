/*
 * Draws a zoom or spin blur in one pass, with a fragment program assembled from text pieces for
 * the current blur type. load() looks up the definition's parameters, update() reads their values
 * for the frame, and draw() sends them to the program scaled to the preview size. A change of type
 * in update() drops the program, and the next draw() builds the new one. The other values are
 * uniforms, so animating them costs no rebuild.
 */
#include "Render/Effects/CCRadialBlur.h"

#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<CCRadialBlur> registrar(CCRadialBlur::kMatchName);

// The texture coordinates pass unchanged; the fragment stage flips.
const char* const kVertex =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "varying vec2 textureCoords;\n"
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "    textureCoords = inCoords;\n"
    "}\n";

// Samples outside the picture read as transparent black (and still count in
// the alpha weight); pos is in pixels, origin top left, y down.
const char* const kHead =
    "varying vec2 textureCoords;\n"
    "uniform vec2 texSize;\n"
    "uniform sampler2D texture;\n"
    "uniform vec2 center;\n"
    "uniform float blur;\n"
    "uniform float quality;\n"
    "uniform float flip;\n"
    "const float degreesToRadiansFactor = 0.017453292519943;\n"
    "float pixelStrength(vec2 p) {\n"
    "    return step(0.0, p.x) * (1.0 - step(1.0, p.x)) * step(0.0, p.y) * (1.0 - step(1.0, p.y));\n"
    "}\n"
    "vec4 readTexture(vec2 p) {\n"
    "    return texture2D(texture, vec2(p.x, p.y * sign(flip) + step(flip, 0.0))) * pixelStrength(p);\n"
    "}\n"
    "mat2 rotate2d(float a) {\n"
    "    return mat2(cos(a), -sin(a), sin(a), cos(a));\n"
    "}\n"
    "vec3 colorSum;\n"
    "float alphaSum;\n"
    "float colorWeight;\n"
    "float alphaWeight;\n"
    "void addSample(vec2 q, float w) {\n"
    "    vec4 c = readTexture(vec2(q.x / texSize.x, 1.0 - q.y / texSize.y));\n"
    "    colorSum += c.rgb * c.a * w;\n"
    "    alphaSum += c.a * w;\n"
    "    colorWeight += c.a * w;\n"
    "    alphaWeight += w;\n"
    "}\n"
    "void main() {\n"
    "    vec4 fragColor = readTexture(textureCoords);\n"
    "    vec2 pos = vec2(textureCoords.x, 1.0 - textureCoords.y) * texSize;\n"
    "    float stepSize = 1.0 / pow(quality, 1.5);\n"
    "    colorSum = fragColor.rgb;\n"
    "    alphaSum = fragColor.a;\n"
    "    colorWeight = 1.0;\n"
    "    alphaWeight = 1.0;\n";

// The zoom types step i pixels along the ray towards the centre; the loop
// starts at 1, so a pixel whose reach is below one keeps its colour.
const char* const kZoomStart =
    "    vec2 d = pos - center;\n"
    "    float len = length(d) * s;\n"
    "    stepSize = min(stepSize, len);\n"
    "    for (float i = 1.0; i <= 250.0; i += stepSize) {\n"
    "        if (i > len) break;\n"
    "        vec2 o = (i / len) * d * s;\n";

// The spin types step i pixels along the arc.
const char* const kSpinStart =
    "    float r = blur * degreesToRadiansFactor;\n"
    "    vec2 d = pos - center;\n"
    "    float L = abs(length(d) * r);\n"
    "    stepSize = min(stepSize, L);\n";

// Closes the sampling loop, whether kZoomStart or fragmentSource() opened it.
const char* const kLoopEnd = "    }\n";

// Colour is averaged by alpha and alpha by plain weight, so transparent samples thin the result
// without darkening it. An opaque pixel plus one fully transparent sample of weight 1 keeps its
// colour and gets alpha 1 / 2. Both weights start at 1, so neither division is by zero.
const char* const kTail =
    "    gl_FragColor = vec4(colorSum / colorWeight, alphaSum / alphaWeight);\n"
    "}\n";

}  // namespace

CCRadialBlur::CCRadialBlur(RenderLayer* owner) : GeneralEffectBase(owner) {}

// The parameter pointers are not copied from the other effect but looked up on this one. The
// program starts null, so the first draw builds one for the copied type.
CCRadialBlur::CCRadialBlur(const CCRadialBlur& other)
    : GeneralEffectBase(other),
      mBlurType(other.mBlurType),
      mAmount(other.mAmount),
      mQuality(other.mQuality),
      mQuadBuffer(other.mQuadBuffer) {
    bindParameters();
}

CCRadialBlur::~CCRadialBlur() = default;

// The base must load first: binding afterwards makes the pointers refer to the definition just
// loaded.
void CCRadialBlur::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

// Keeps plain pointers that this class does not own, so it has to run again whenever the
// parameters may have been replaced.
void CCRadialBlur::bindParameters() {
    mTypeParameter = parameter(1);
    mAmountParameter = parameter(2);
    mQualityParameter = parameter(3);
    mCenterParameter = parameter(4);
}

void CCRadialBlur::update(const TimeUnit& time) {
    const int64_t frame = time.frame();
    // Starting from the current type means that it stays in force if updateFloat() leaves the
    // value alone.
    float type = static_cast<float>(mBlurType);
    updateFloat(mTypeParameter, frame, type, false);
    // The comparison is between whole types, so a change that gives the same integer keeps the
    // program.
    if (truncateToInt32(type) != mBlurType) {
        mBlurType = truncateToInt32(type);
        mProgram.reset();
    }
    updateFloat(mAmountParameter, frame, mAmount, false);
    updateFloat(mQualityParameter, frame, mQuality, false);
    updateVec2(mCenterParameter, frame, mCenter);
    RenderEffect::update(time);
}

float CCRadialBlur::drawnQuality(float quality) {
    // The negated test also catches NaN, for which every comparison is false. A quality of 0 must
    // not reach the shader, which divides by a power of it. The step is 1 / (quality / 100)^1.5
    // pixels: 8 pixels at quality 25, 1 pixel at 100.
    if (!(quality > 0.0f)) return 1.0f;
    return quality > 100.0f ? 100.0f : quality;
}

const char* CCRadialBlur::vertexSource() {
    return kVertex;
}

// The pieces share local names in the shader (s, d, len and o for zoom; r, d and L for spin), so
// their order matters: s has to be declared before kZoomStart, and the samples have to come after
// the loop opens.
std::string CCRadialBlur::fragmentSource(int32_t blurType) {
    std::string text = kHead;
    switch (blurType) {
        case 1:
        case 2:
            // The reach is this fraction of the distance to the centre: amount 50 at 80 pixels
            // gives s = 0.25 and len = 20 pixels. With amount 0 the step becomes 0 too, but the
            // loop still ends, because i = 1 already exceeds len.
            text += "    float s = abs(blur) / 200.0;\n";
            text += kZoomStart;
            // Type 2 weights fall in a straight line, so a sample halfway along the reach counts
            // 0.5.
            text += blurType == 1 ? "        addSample(pos - o, 1.0);\n"
                                  : "        addSample(pos - o, 1.0 - i / len);\n";
            text += kLoopEnd;
            break;
        case 3:
            // Half the fraction of types 1 and 2, because samples go both inwards and outwards:
            // amount 200 reaches halfway to the centre and as far again beyond the pixel.
            text += "    float s = abs(blur) / 400.0;\n";
            text += kZoomStart;
            text += "        addSample(pos - o, 1.0);\n        addSample(pos + o, 1.0);\n";
            text += kLoopEnd;
            break;
        case 5:
        case 7:
            // L is the arc length in pixels, so the turn at step i is r * i / L. An angle of 90
            // degrees at 100 pixels from the centre gives an arc of about 157 pixels. L drops the
            // sign of r, while the rotation keeps it and so sets the direction.
            text += kSpinStart;
            text +=
                "    for (float i = 1.0; i < 2000.0; i += stepSize) {\n"
                "        if (i > L) break;\n";
            text += blurType == 5 ? "        addSample(d * rotate2d(r * i / L) + center, 1.0);\n"
                                  : "        addSample(d * rotate2d(r * i / L) + center, 1.0 - i / L);\n";
            text += kLoopEnd;
            break;
        case 6:
            // Each step samples at the same angle on both sides, so the whole sweep covers twice
            // the amount.
            text += kSpinStart;
            text +=
                "    for (float i = 1.0; i <= 2000.0; i += stepSize) {\n"
                "        if (i > L) break;\n"
                "        addSample(d * rotate2d(r * i / L) + center, 1.0);\n"
                "        addSample(d * rotate2d(-r * i / L) + center, 1.0);\n";
            text += kLoopEnd;
            break;
        default:
            // Type 4 and unknown types: the picture as it is.
            break;
    }
    // Without a loop the sums hold just the pixel itself with weights of 1, so this division
    // returns it unchanged.
    text += kTail;
    return text;
}

void CCRadialBlur::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    if (!mProgram) {
        mProgram = makeQuadShader(kVertex, fragmentSource(mBlurType));
        ++mProgramBuilds;
    }
    if (!mQuadBuffer.bind(*mProgram, input)) return;
    GLShader& shader = *mProgram;
    const PreviewScale scale(*this);
    // An effect without a layer uses default bounds instead of reading through a null owner.
    const LayerBounds bounds = owner() ? owner()->bounds() : LayerBounds();
    const Vec2i view = scale.scaleSize(bounds.mSize);
    shader.setUniform2f("texSize", static_cast<float>(view.x()), static_cast<float>(view.y()));
    // The centre is relative to the layer's content, so the scaled origin moves it into the output
    // pixels in which the shader measures pos.
    shader.setUniformVec2("center", scale.scaleVec2(bounds.mOrigin) + scale.scaleVec2(mCenter));
    // The sign matters to the one-way spins alone: the zooms take the absolute value, and type 6
    // samples both directions.
    shader.setUniform1f("blur", -mAmount);
    shader.setUniform1f("quality", drawnQuality(mQuality) / 100.0f);
    mQuadBuffer.drawAndUnbind(shader);
}

}  // namespace KYVideoEngine::Core
