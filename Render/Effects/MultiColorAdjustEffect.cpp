/*
 * Applies up to twelve colour adjustments in one pass, with a shader assembled from only the steps
 * whose settings are not zero. setSetting stores clamped values under mMutex and marks the program
 * dirty when a setting appears or disappears. draw takes a snapshot of the settings and the flag,
 * rebuilds the program if needed, and sends the values as uniforms from that same snapshot.
 * mUniformMask records which settings the built program uses, so it has to change together with
 * mProgram.
 */
#include "Render/Effects/MultiColorAdjustEffect.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Core/Vec2i.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/NearestSampling.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

using Settings = MultiColorAdjustEffect::Settings;

// Each Vec2 holds the lowest value as x and the highest as y. Every range includes 0, the neutral
// value that setSetting does not store.
const std::map<Settings, Vec2>& settingRanges() {
    static const std::map<Settings, Vec2> ranges = {
        {MultiColorAdjustEffect::Brightness, Vec2(0.0f, 1.0f)},
        {MultiColorAdjustEffect::Contrast, Vec2(-1.0f, 1.0f)},
        {MultiColorAdjustEffect::Saturation, Vec2(-1.0f, 1.0f)},
        {MultiColorAdjustEffect::Sharpen, Vec2(-1.0f, 1.0f)},
        {MultiColorAdjustEffect::Highlight, Vec2(0.0f, 1.0f)},
        {MultiColorAdjustEffect::Shadow, Vec2(0.0f, 1.0f)},
        {MultiColorAdjustEffect::Exposure, Vec2(-1.0f, 1.0f)},
        {MultiColorAdjustEffect::Hue, Vec2(0.0f, 1.0f)},
        {MultiColorAdjustEffect::Temperature, Vec2(-1.0f, 1.0f)},
        {MultiColorAdjustEffect::ChannelRed, Vec2(0.0f, 1.0f)},
        {MultiColorAdjustEffect::ChannelGreen, Vec2(0.0f, 1.0f)},
        {MultiColorAdjustEffect::ChannelBlue, Vec2(0.0f, 1.0f)},
    };
    return ranges;
}

const char* const kVertexDeclarations =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "varying vec2 textureCoords;\n"
    "uniform float imageWidthFactor;\n"
    "uniform float imageHeightFactor;\n"
    "uniform float sharpness;\n"
    "uniform lowp float flip;\n";

// The neighbours' coordinates and weights, from the vertex stage to the
// fragment stage.
const char* const kSharpenVaryings =
    "varying vec2 leftTextureCoordinate;\n"
    "varying vec2 rightTextureCoordinate;\n"
    "varying vec2 topTextureCoordinate;\n"
    "varying vec2 bottomTextureCoordinate;\n"
    "varying float centerMultiplier;\n"
    "varying float edgeMultiplier;\n";

// Left without its closing brace so that assemble can append the sharpening lines before it ends
// the function. A positive flip keeps y; a negative one gives 1 - y.
const char* const kVertexMain =
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "    textureCoords = vec2(inCoords.x, inCoords.y * sign(flip) + step(flip, 0.0));\n";

// The neighbours' steps follow the flip, so a bottom-up input is sharpened
// with mirrored steps.
const char* const kVertexSharpen =
    "    vec2 widthStep = vec2(imageWidthFactor * sign(flip), 0.0);\n"
    "    vec2 heightStep = vec2(0.0, imageHeightFactor * sign(flip));\n"
    "    leftTextureCoordinate = textureCoords - widthStep;\n"
    "    rightTextureCoordinate = textureCoords + widthStep;\n"
    "    topTextureCoordinate = textureCoords + heightStep;\n"
    "    bottomTextureCoordinate = textureCoords - heightStep;\n"
    "    centerMultiplier = 1.0 + 4.0 * sharpness;\n"
    "    edgeMultiplier = sharpness;\n";

const char* const kFragmentDeclarations =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform float brightness;\n"
    "uniform float contrast;\n"
    "uniform float saturation;\n"
    "uniform float sharpness;\n"
    "uniform float highlights;\n"
    "uniform float shadows;\n"
    "uniform float exposure;\n"
    "uniform float hueAdjust;\n"
    "uniform float cct;\n"
    "uniform vec3 channel;\n"
    "const vec3 kRgbToY = vec3(0.299, 0.587, 0.114);\n"
    "const vec3 kRgbToI = vec3(0.595716, -0.274453, -0.321263);\n"
    "const vec3 kRgbToQ = vec3(0.211456, -0.522591, 0.31135);\n"
    "const vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);\n"
    // Levels with input black and white points, gamma 1 and output 0..1; a
    // white point at the black point is held just above it.
    "vec3 levels(vec3 c, float black, float white) {\n"
    "    return min(max(c - black, 0.0) / max(white - black, 0.00001), 1.0);\n"
    "}\n"
    "vec4 highlightShadow(vec4 c, float h, float s) {\n"
    "    return vec4(levels(c.rgb, -s, h), c.a);\n"
    "}\n"
    "float pushChannel(float value, float k) {\n"
    "    return k >= 0.0 ? mix(value, 1.0, k) : mix(value, 0.0, -k);\n"
    "}\n";

// The white point of a colour temperature in kelvin: a rational fit per
// channel, blended towards white below 1000 K.
const char* const kTemperatureFunctions =
    "vec3 whitePoint(float t) {\n"
    "    vec3 a = t <= 6500.0 ? vec3(0.0, -2902.1955373783176, -8257.7997278925690)\n"
    "                         : vec3(1745.0425298314172, 1216.6168361476490, -8257.7997278925690);\n"
    "    vec3 b = t <= 6500.0 ? vec3(0.0, 1669.5803561666639, 2575.2827530017594)\n"
    "                         : vec3(-2666.3474220535695, -2173.1012343082230, 2575.2827530017594);\n"
    "    vec3 c = t <= 6500.0 ? vec3(1.0, 1.3302673723350029, 1.8993753891711275)\n"
    "                         : vec3(0.55995389139931482, 0.70381203140554553, 1.8993753891711275);\n"
    "    vec3 w = clamp(a / (clamp(t, 1000.0, 40000.0) + b) + c, 0.0, 1.0);\n"
    "    return mix(w, vec3(1.0), 1.0 - smoothstep(0.0, 1000.0, t));\n"
    "}\n"
    "vec3 temperature(vec3 rgb, float amount) {\n"
    "    const vec3 weights = vec3(0.2126, 0.7152, 0.0722);\n"
    "    vec3 adjusted = rgb * whitePoint((1.0 - amount) * 6550.0);\n"
    "    return adjusted * (dot(rgb, weights) / max(dot(adjusted, weights), 0.00001));\n"
    "}\n";

// The weights, 1 + 4s for the centre and -s for each of the four neighbours, add up to 1 whatever
// the sharpness s. At s = 1.5 the centre counts 7 times and each neighbour -1.5 times.
const char* const kSharpenStep =
    "    vec4 left = texture2D(texture, leftTextureCoordinate);\n"
    "    vec4 right = texture2D(texture, rightTextureCoordinate);\n"
    "    vec4 top = texture2D(texture, topTextureCoordinate);\n"
    "    vec4 bottom = texture2D(texture, bottomTextureCoordinate);\n"
    "    color = vec4(color.rgb * centerMultiplier -\n"
    "                 edgeMultiplier * (left.rgb + right.rgb + top.rgb + bottom.rgb), bottom.a);\n";

const char* const kHueStep =
    "    {\n"
    "        float Y = dot(color.rgb, kRgbToY);\n"
    "        float I = dot(color.rgb, kRgbToI);\n"
    "        float Q = dot(color.rgb, kRgbToQ);\n"
    "        float hue = atan(Q, I) - hueAdjust;\n"
    "        float chroma = sqrt(I * I + Q * Q);\n"
    "        I = chroma * cos(hue);\n"
    "        Q = chroma * sin(hue);\n"
    "        color.rgb = vec3(Y + 0.9563 * I + 0.6210 * Q, Y - 0.2721 * I - 0.6474 * Q,\n"
    "                         Y - 1.1070 * I + 1.7046 * Q);\n"
    "    }\n";

const RenderEffectRegistrar<MultiColorAdjustEffect> registrar(MultiColorAdjustEffect::kMatchName);

}  // namespace

MultiColorAdjustEffect::MultiColorAdjustEffect(RenderLayer* owner) : RenderEffect(owner) {}

MultiColorAdjustEffect::MultiColorAdjustEffect(RenderManager* manager, bool offscreen)
    : RenderEffect(manager, offscreen) {}

// The other effect's lock is held because its settings may be changing on another thread. The
// program is not copied; the null mProgram makes the copy's first draw assemble its own.
MultiColorAdjustEffect::MultiColorAdjustEffect(const MultiColorAdjustEffect& other) : RenderEffect(other) {
    std::lock_guard<std::mutex> lock(other.mMutex);
    mSettings = other.mSettings;
}

MultiColorAdjustEffect::~MultiColorAdjustEffect() = default;

std::string MultiColorAdjustEffect::matchName() const {
    return kMatchName;
}

// A bit missing from the table gets the range 0 to 0, so setSetting clamps any value for it to
// zero and stores nothing.
Vec2 MultiColorAdjustEffect::settingRange(Settings bit) {
    const auto& ranges = settingRanges();
    const auto it = ranges.find(bit);
    return it == ranges.end() ? Vec2(0.0f, 0.0f) : it->second;
}

void MultiColorAdjustEffect::setSetting(Settings bit, float value) {
    const Vec2 range = settingRange(bit);
    // NaN is replaced first because std::clamp would return it unchanged.
    value = std::isnan(value) ? 0.0f : std::clamp(value, range.x(), range.y());
    const bool zero = std::fabs(value) <= 1e-6f;
    std::lock_guard<std::mutex> lock(mMutex);
    const auto it = mSettings.find(bit);
    if (it == mSettings.end()) {
        if (zero) return;
        mSettings.emplace(bit, value);
        mProgramDirty = true;
    } else if (zero) {
        mSettings.erase(it);
        mProgramDirty = true;
    } else {
        it->second = value;
    }
}

float MultiColorAdjustEffect::settingValue(Settings bit) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto it = mSettings.find(bit);
    return it == mSettings.end() ? 0.0f : it->second;
}

// The settings combine as bit flags, so the result is the union of those in force and 0 means the
// effect has nothing to do.
int MultiColorAdjustEffect::activeSettings() const {
    std::lock_guard<std::mutex> lock(mMutex);
    int bits = 0;
    for (const auto& [bit, value] : mSettings) {
        if (std::fabs(value) > 1e-6f) bits |= bit;
    }
    return bits;
}

bool MultiColorAdjustEffect::isApplicable() const {
    return activeSettings() != 0;
}

// Builds both shader texts for the settings present in the map; their values play no part, as they
// arrive later as uniforms. An empty map gives a program that copies the input.
MultiColorAdjustEffect::ProgramText MultiColorAdjustEffect::assemble(
    const std::map<Settings, float>& settings) {
    const auto has = [&settings](Settings bit) { return settings.count(bit) > 0; };
    const bool sharpen = has(Sharpen);
    ProgramText text;
    text.vertex = std::string(kVertexDeclarations) + (sharpen ? kSharpenVaryings : "") + kVertexMain +
                  (sharpen ? kVertexSharpen : "") + "}\n";
    std::string main = "void main() {\n    vec4 color = texture2D(texture, textureCoords);\n";
    // Adds a step's code and its uniform bits together, so that setUniforms feeds exactly what the
    // program reads. The order of the calls below is the order of processing and affects the
    // picture: with brightness +0.1 and a contrast factor of 1.5, a value of 0.5 becomes 0.65, but
    // it would be 0.6 with contrast first.
    const auto step = [&](bool on, int bits, const char* code) {
        if (!on) return;
        main += code;
        text.uniformMask |= bits;
    };
    step(has(ChannelRed), ChannelRed, "    color.r = pushChannel(color.r, channel.r);\n");
    step(has(ChannelGreen), ChannelGreen, "    color.g = pushChannel(color.g, channel.g);\n");
    step(has(ChannelBlue), ChannelBlue, "    color.b = pushChannel(color.b, channel.b);\n");
    step(sharpen, Sharpen, kSharpenStep);
    step(has(Hue), Hue, kHueStep);
    step(has(Saturation), Saturation,
         "    color.rgb = mix(vec3(dot(color.rgb, kLuminance)), color.rgb, saturation);\n");
    // Either setting brings in the shared step, and both bits are marked so that both uniforms are
    // set. With Shadow alone, highlights still has to be sent as 1, its neutral white point; left
    // at a uniform's initial 0 it would wreck the levels.
    step(has(Highlight) || has(Shadow), Highlight | Shadow,
         "    color = highlightShadow(color, highlights, shadows);\n");
    step(has(Exposure), Exposure, "    color.rgb = color.rgb * pow(2.0, exposure);\n");
    step(has(Brightness), Brightness, "    color.rgb = color.rgb + brightness;\n");
    step(has(Temperature), Temperature, "    color.rgb = temperature(color.rgb, cct);\n");
    // Contrast pivots on mid grey: a factor of 1.5 moves 0.8 to 0.95 and leaves 0.5 alone, and a
    // factor of 0 turns everything into 0.5.
    step(has(Contrast), Contrast, "    color.rgb = (color.rgb - 0.5) * contrast + 0.5;\n");
    main += "    gl_FragColor = color;\n}\n";
    // The sharpening varyings have to be declared in both stages or in neither, since a varying
    // that the fragment stage reads must also exist in the vertex stage for the program to link.
    text.fragment =
        std::string(kFragmentDeclarations) + (sharpen ? kSharpenVaryings : "") + kTemperatureFunctions + main;
    return text;
}

void MultiColorAdjustEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    std::map<Settings, float> settings;
    bool dirty = false;
    {
        // The settings and the flag are taken under one lock, so the program matches the values
        // sent to it. A setSetting that arrives later raises the flag again for the next draw, and
        // it does not have to wait for the shader build or the GL calls.
        std::lock_guard<std::mutex> lock(mMutex);
        settings = mSettings;
        dirty = mProgramDirty;
        mProgramDirty = false;
    }
    if (dirty || !mProgram) {
        ProgramText text = assemble(settings);
        mProgram = makeQuadShader(std::move(text.vertex), std::move(text.fragment));
        mUniformMask = text.uniformMask;
    }
    if (!mVertexBuffer.bind(*mProgram, input)) return;
    setUniforms(settings);
    // Without sharpening every pixel reads only its own texel's centre when
    // the target has the input's size.
    const NearestSampling nearest(readyOpenGLSuite(), settings.count(Sharpen) == 0 && targetHasInputSize());
    mVertexBuffer.drawAndUnbind(*mProgram);
}

// Prefers the effect's own size, then the owner's bounds, and scales the result to the preview. If
// that is zero, the owner's width and height are used as they come, without the scaling here.
Vec2i MultiColorAdjustEffect::inputSize() const {
    Vec2i size(width(false), height(false));
    if (!hasOwnSize()) size = owner() ? owner()->bounds().mSize : Vec2i();
    const RenderSettings* renderSettings = rootManager() ? rootManager()->renderSettings() : nullptr;
    if (renderSettings) size = renderSettings->scaleSize(size);
    if (size.isZero() && owner()) size.set(owner()->width(true), owner()->height(true));
    return size;
}

bool MultiColorAdjustEffect::targetHasInputSize() const {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    GLint viewport[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const Vec2i size = inputSize();
    // Compares only the viewport's size, not its position. The checks for positive values keep an
    // empty viewport from matching an unknown input size of 0 by 0.
    return viewport[2] == size.x() && viewport[3] == size.y() && size.x() > 0 && size.y() > 0;
}

void MultiColorAdjustEffect::setUniforms(const std::map<Settings, float>& settings) {
    // An absent setting reads as 0, which matters for uniforms that settings share: with only
    // ChannelRed active, the green and blue components are sent as 0.
    const auto value = [&settings](Settings bit) {
        const auto it = settings.find(bit);
        return it == settings.end() ? 0.0f : it->second;
    };
    const auto uses = [this](int bits) { return (mUniformMask & bits) != 0; };
    GLShader& shader = *mProgram;
    if (uses(ChannelRed | ChannelGreen | ChannelBlue)) {
        shader.setUniform3f("channel", value(ChannelRed), value(ChannelGreen), value(ChannelBlue));
    }
    if (uses(Brightness)) shader.setUniform1f("brightness", value(Brightness));
    // The stored value is an offset around 0 and the shader wants a factor, so -1 to 1 becomes 0
    // to 2. Saturation works the same way, 0 giving grey and 2 doubling the distance from it.
    if (uses(Contrast)) shader.setUniform1f("contrast", value(Contrast) + 1.0f);
    if (uses(Saturation)) shader.setUniform1f("saturation", value(Saturation) + 1.0f);
    if (uses(Sharpen)) {
        const Vec2i size = inputSize();
        // One texel in texture coordinates, the distance from a pixel to the neighbours that
        // sharpening reads. Holding the size at 1 or more avoids a division by zero when it is
        // unknown.
        shader.setUniform1f("imageWidthFactor", 1.0f / static_cast<float>(std::max(size.x(), 1)));
        shader.setUniform1f("imageHeightFactor", 1.0f / static_cast<float>(std::max(size.y(), 1)));
        shader.setUniform1f("sharpness", value(Sharpen) * 1.5f);
    }
    // A highlight setting of 0.25 lowers the white point to 0.75, so everything from there up
    // becomes full white. The shadow setting is negated in the shader: 0.2 puts the black point at
    // -0.2, which lifts black to 0.2 / 1.2, about 0.17.
    if (uses(Highlight)) shader.setUniform1f("highlights", 1.0f - value(Highlight));
    if (uses(Shadow)) shader.setUniform1f("shadows", value(Shadow));
    // The shader raises 2 to this power, so the setting spans two stops each way: 1 multiplies the
    // colour by 4, and -0.5 halves it.
    if (uses(Exposure)) shader.setUniform1f("exposure", value(Exposure) * 2.0f);
    // A setting of 1 is a full turn and gives the same hues as 0; 0.25 is a quarter turn.
    if (uses(Hue)) shader.setUniform1f("hueAdjust", value(Hue) * 360.0f * degToRadFactor());
    // The shader turns the value into (1 - value) * 6550 kelvin: 0.5 gives 3275 K, a warmer white
    // point, and -0.5 gives 9825 K, a cooler one. The tinted colour is then scaled back to its
    // former luminance.
    if (uses(Temperature)) shader.setUniform1f("cct", value(Temperature));
}

}  // namespace KYVideoEngine::Core
