/*
 * Warps the input picture by a per-pixel map value that comes from a generated pattern or from
 * another layer's frame. load() and the copy constructor cache parameter pointers, update() turns
 * them into plain members for the frame, and draw() hands those members to the shader as uniforms,
 * so draw() shows whatever the last update() left. Programs and the quad buffer are made at the
 * first draw that needs them. collectSourceFrames() stands apart from this path: it reads the
 * parameters for the time it is given and leaves the members alone.
 */
#include "Render/Effects/DisplacementMap.h"

#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<DisplacementMap> registrar(DisplacementMap::kMatchName);

// The indices update() and collectSourceFrames() pass to param(). A new parameter has to be listed
// here as well, or its slot stays null after bindParameters(); the largest index must stay below
// kParameterSlots, as 34 does below 35.
constexpr int kParameterIndices[] = {2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17, 19,
                                     20, 21, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};

// These values also index mPrograms. They are zero-based, while the definition counts from 1, so a
// definition value of 2 means the map layer here.
constexpr int32_t kPatternSource = 0;
constexpr int32_t kLayerSource = 1;
// The slot of the plain copy among the programs.
constexpr size_t kCopyProgram = 2;

// Shared by both map variants. GLSL fills matrices by column, so rotateScale() times a vector
// rotates it first and then scales the resulting x by s.x and y by s.y. The hashes depend on their
// argument alone, so a cell keeps its random values from frame to frame while the seeds stay the
// same.
const char* const kFragmentHead =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform lowp float v_flip;\n"
    "uniform float mapGamma;\n"
    "uniform float invertMap;\n"
    "uniform float showMap;\n"
    "uniform float reflect;\n"
    "uniform vec2 displaceOffset;\n"
    "uniform vec2 displaceCenter;\n"
    "uniform vec2 displaceScale;\n"
    "uniform float displaceRotation;\n"
    "uniform float displaceAlpha;\n"
    "uniform int edgeType;\n"
    "uniform float chromaticAberration;\n"
    "uniform vec2 viewPort;\n"
    "mat2 rotate(float r) {\n"
    "    return mat2(cos(r), -sin(r), sin(r), cos(r));\n"
    "}\n"
    "mat2 rotateScale(float r, vec2 s) {\n"
    "    return mat2(cos(r) * s.x, -sin(r) * s.y, sin(r) * s.x, cos(r) * s.y);\n"
    "}\n"
    "float hash1(vec2 q) {\n"
    "    return fract(sin(dot(q, vec2(127.1, 311.7))) * 43758.5453);\n"
    "}\n"
    "vec3 hash3(vec2 q) {\n"
    "    return fract(sin(vec3(dot(q, vec2(127.1, 311.7)), dot(q, vec2(269.5, 183.3)),\n"
    "                          dot(q, vec2(419.2, 371.9)))) * 43758.5453);\n"
    "}\n";

// Works in pixels about the picture's middle, so rotation does not shear the cells. With 30
// columns on a picture 1920 wide a cell is 64 pixels across. The result is the weighted mean of
// the grey values of the 5 by 5 cells around the pixel, each weight falling with the distance to
// that cell's jittered point. Blur sets the exponent k: at 0 it is 64, so the nearest point
// dominates and the cells look hard; at 1 it is 1 and neighbours melt together.
const char* const kPatternMap =
    "uniform vec2 columnsRows;\n"
    "uniform vec2 patternOffset;\n"
    "uniform float patternRotation;\n"
    "uniform float patternBlur;\n"
    "uniform vec2 patternRandom;\n"
    "uniform float patternRandomSeed;\n"
    "uniform float colorRandomSeed;\n"
    "float map(vec2 p) {\n"
    "    vec2 st = p - vec2(0.5);\n"
    "    vec2 q = rotate(patternRotation) * (st * viewPort) - patternOffset * viewPort;\n"
    "    vec2 cell = viewPort / columnsRows;\n"
    "    float k = 1.0 + 63.0 * pow(1.0 - patternBlur, 6.0);\n"
    "    vec2 i = floor(q / cell);\n"
    "    vec2 f = fract(q / cell);\n"
    "    float sum = 0.0;\n"
    "    float weight = 0.0;\n"
    "    for (int y = -2; y <= 2; y++) {\n"
    "        for (int x = -2; x <= 2; x++) {\n"
    "            vec2 g = vec2(float(x), float(y));\n"
    "            vec3 o = hash3(i + g + patternRandomSeed) * vec3(patternRandom, 1.0);\n"
    "            vec2 d = g - f + o.xy;\n"
    "            float w = pow(1.0 - smoothstep(0.0, 1.414, length(d)), k);\n"
    "            sum += hash1(i + g + colorRandomSeed) * w;\n"
    "            weight += w;\n"
    "        }\n"
    "    }\n"
    // Cells jittered out of reach of every neighbour weigh nothing at all.
    "    return weight > 1e-6 ? sum / weight : 0.0;\n"
    "}\n";

// The argument p is ignored: the map is read at the quad's own uv, stretched over the whole
// picture. A positive m_flip reads uv.y as it is, a negative one reads 1 - uv.y. Channels 1 to 4
// pick red, green, blue or alpha; 0, like any other value, gives the luminance.
const char* const kLayerMap =
    "uniform sampler2D mapTexture;\n"
    "uniform lowp float m_flip;\n"
    "uniform int mapChannel;\n"
    "float map(vec2 p) {\n"
    "    vec4 c = texture2D(mapTexture, vec2(uv.x, uv.y * sign(m_flip) + step(m_flip, 0.0)));\n"
    "    if (mapChannel == 1) return c.r;\n"
    "    if (mapChannel == 2) return c.g;\n"
    "    if (mapChannel == 3) return c.b;\n"
    "    if (mapChannel == 4) return c.a;\n"
    "    return dot(c.rgb, vec3(0.2125, 0.7154, 0.0721));\n"
    "}\n";

// Positions run from the top here, so y is turned over on entry and again before sampling.
// displace() changes the sampling position, so the picture moves the opposite way: with scale 2
// and a map value of 0.5 the factor is 1 - (2 - 1) * 0.5 = 0.5, which magnifies twofold. A map
// value of 0 leaves the pixel in place. Reflect spreads 0..1 to -1..1, making mid grey the resting
// value. Mirror tiling turns 1.25 into 0.75, and edge type 3 passes the coordinate on unchanged,
// leaving it to the texture's wrap mode.
const char* const kFragmentBody =
    "vec2 edgeMap(vec2 c) {\n"
    "    vec2 tiled = abs(fract(c));\n"
    "    if (edgeType == 1) return tiled;\n"
    "    if (edgeType == 2) return mix(tiled, 1.0 - tiled, mod(floor(c), 2.0));\n"
    "    return c;\n"
    "}\n"
    "float edgeAlpha(vec2 c) {\n"
    "    if (edgeType != 0) return 1.0;\n"
    "    return step(0.0, c.x) * step(0.0, c.y) * (1.0 - step(1.0, c.x)) * (1.0 - step(1.0, c.y));\n"
    "}\n"
    "vec4 displace(vec2 pos, float a, float aa) {\n"
    "    mat2 m = rotateScale(displaceRotation * a, vec2(1.0) - (displaceScale - vec2(1.0)) * a);\n"
    "    pos = m * pos - displaceOffset * a * viewPort;\n"
    "    vec2 c = pos / viewPort + displaceCenter;\n"
    "    vec2 e = edgeMap(c);\n"
    "    vec4 colour = texture2D(videoTexture, vec2(e.x, (1.0 - e.y) * sign(v_flip) + step(v_flip, 0.0)));\n"
    "    return vec4(colour.rgb, (colour.a + displaceAlpha * aa) * edgeAlpha(c));\n"
    "}\n"
    "void main() {\n"
    "    vec2 p = vec2(uv.x, 1.0 - uv.y);\n"
    "    float a = map(p);\n"
    "    a = pow(a, mapGamma);\n"
    "    a = mix(a, 1.0 - a, invertMap);\n"
    "    float av = mix(a, (a - 0.5) * 2.0, reflect);\n"
    "    vec2 pos = (p - displaceCenter) * viewPort;\n"
    "    float red = displace(pos, av - chromaticAberration, av).r;\n"
    "    vec4 middle = displace(pos, av, av);\n"
    "    float blue = displace(pos, av + chromaticAberration, av).b;\n"
    "    gl_FragColor = mix(vec4(red, middle.g, blue, middle.a), vec4(a, a, a, 1.0), showMap);\n"
    "}\n";

// The shader takes its switches as floats because it feeds them to mix() as blend factors.
float flag(bool value) {
    return value ? 1.0f : 0.0f;
}

}  // namespace

DisplacementMap::DisplacementMap(RenderLayer* owner) : GeneralEffectBase(owner) {}

// The cached pointers are not taken from the other effect: they have to point at this copy's own
// parameters, and without the call they would all stay null.
DisplacementMap::DisplacementMap(const DisplacementMap& other) : GeneralEffectBase(other) {
    bindParameters();
}

DisplacementMap::~DisplacementMap() = default;

// The order matters: the pointers are looked up in what the base class has just loaded, and a
// second load must replace those of the first.
void DisplacementMap::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

// Clearing first leaves null in the slots that kParameterIndices does not list, such as 3 or 14,
// and drops pointers from an earlier binding.
void DisplacementMap::bindParameters() {
    mParams.fill(nullptr);
    for (int index : kParameterIndices) mParams[static_cast<size_t>(index)] = parameter(index);
}

// Map source goes first because it decides which group is read; the other group keeps its earlier
// values. Any source but the pattern takes the layer branch. Among the integers, the enumerations
// (2, 17 and 33) pass true and the counts and seeds pass false.
void DisplacementMap::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    updateInt(param(2), f, mMapSource, true);
    if (mMapSource == kPatternSource) {
        PatternSettings& p = mPattern;
        updateInt(param(4), f, p.columns, false);
        updateInt(param(5), f, p.rows, false);
        updateFloat(param(6), f, p.offsetX, true);
        updateFloat(param(7), f, p.offsetY, true);
        updateFloat(param(8), f, p.rotation, false);
        updateFloat(param(9), f, p.blur, true);
        updateFloat(param(10), f, p.randomX, true);
        updateFloat(param(11), f, p.randomY, true);
        updateInt(param(12), f, p.randomSeed, false);
        updateInt(param(13), f, p.colorRandomSeed, false);
    } else {
        updateString(param(16), f, mMapLayerUuid);
        updateInt(param(17), f, mMapChannel, true);
    }
    updateFloat(param(19), f, mMapGamma, false);
    updateBool(param(20), f, mInvertMap);
    updateBool(param(21), f, mShowMap);
    DisplaceSettings& d = mDisplace;
    updateBool(param(24), f, d.reflect);
    updateFloat(param(25), f, d.offsetX, true);
    updateFloat(param(26), f, d.offsetY, true);
    updateFloat(param(27), f, d.centerX, true);
    updateFloat(param(28), f, d.centerY, true);
    updateFloat(param(29), f, d.scaleX, true);
    updateFloat(param(30), f, d.scaleY, true);
    updateFloat(param(31), f, d.rotation, false);
    updateFloat(param(32), f, d.alpha, true);
    updateInt(param(33), f, d.edgeType, true);
    updateFloat(param(34), f, d.chromaticAberration, true);
    RenderEffect::update(time);
}

// Reads into locals, so asking for the frames of some other time does not disturb the values
// draw() will use. The source starts at 0, the pattern, which needs no frames. A map layer that is
// the owner itself asks for nothing.
void DisplacementMap::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    int32_t source = 0;
    updateInt(param(2), time.frame(), source, true);
    if (source != kLayerSource) return;
    std::string uuid;
    updateString(param(16), time.frame(), uuid);
    RenderLayer* layer = layerByName(uuid, time);
    if (!layer || !owner() || owner()->hasUuid(uuid)) return;
    ReferencedLayer::collectSourceFrames(layer, owner(), time, requests);
}

std::string DisplacementMap::vertexSource() {
    return "attribute vec3 position;\n"
           "attribute vec2 input_uv;\n"
           "varying vec2 uv;\n"
           "void main() {\n"
           "    uv = input_uv;\n"
           "    gl_Position = vec4(position, 1.0);\n"
           "}\n";
}

// Any source but 0 gets the layer map; program() calls this for 0 and 1 only.
std::string DisplacementMap::fragmentSource(int32_t mapSource) {
    return std::string(kFragmentHead) + (mapSource == kPatternSource ? kPatternMap : kLayerMap) +
           kFragmentBody;
}

GLShader* DisplacementMap::shader(int32_t mapSource) const {
    if (mapSource != kPatternSource && mapSource != kLayerSource) return mPrograms[kCopyProgram].get();
    return mPrograms[static_cast<size_t>(mapSource)].get();
}

// Builds the program on first use and keeps it for later draws. Sources without a map share the
// copy slot. Attribute locations 0 and 1 must match the pointers that draw() sets.
GLShader& DisplacementMap::program(int32_t mapSource) {
    const bool known = mapSource == kPatternSource || mapSource == kLayerSource;
    std::unique_ptr<GLShader>& slot = mPrograms[known ? static_cast<size_t>(mapSource) : kCopyProgram];
    if (slot) return *slot;
    if (known) {
        slot = std::make_unique<GLShader>(vertexSource(), fragmentSource(mapSource));
        slot->bindAttribute("position", 0);
        slot->bindAttribute("input_uv", 1);
    } else {
        slot = makeQuadShader(kQuadCopyVertexSource, kQuadCopyFragmentSource);
    }
    return *slot;
}

// The effect's own size wins, then the owner's bounds, and the layer's plain width and height only
// while the bounds are still zero. The result becomes viewPort, the pixel space in which the
// shader rotates and offsets.
Vec2 DisplacementMap::pictureSize() const {
    Vec2i size;
    if (hasOwnSize()) {
        size.set(width(false), height(false));
    } else if (owner()) {
        size = owner()->bounds().mSize;
        if (size.isZero()) size.set(owner()->width(false), owner()->height(false));
    }
    return size.toVec2();
}

// Falls back to the blank texture when the source is not a layer, the effect has a size of its
// own, the layer is not found or its picture has no texture. The map is therefore taken from the
// blank texture instead of stopping the draw.
GLTexture DisplacementMap::mapTexture(GLTexture input, const TimeUnit& time) const {
    const GLTexture blank = ReferencedLayer::blankTexture(owner());
    if (mMapSource != kLayerSource || hasOwnSize()) return blank;
    RenderLayer* layer = layerByName(mMapLayerUuid, time);
    if (!layer) return blank;
    const GLTexture picture = ReferencedLayer::sourcePicture(layer, owner(), input, time);
    return picture.id() != 0 ? picture : blank;
}

// The program must already be in use, since GL sets uniforms on the current program. Angles turn
// from degrees to radians here.
void DisplacementMap::setUniforms(GLShader& shader, const Vec2& size) const {
    if (mMapSource == kPatternSource) {
        const PatternSettings& p = mPattern;
        shader.setUniform2f("columnsRows", static_cast<float>(p.columns), static_cast<float>(p.rows));
        shader.setUniform2f("patternOffset", p.offsetX, p.offsetY);
        shader.setUniform1f("patternRotation", p.rotation * degToRadFactor());
        shader.setUniform1f("patternBlur", p.blur);
        shader.setUniform2f("patternRandom", p.randomX, p.randomY);
        // The shader adds the seed to both cell indices before hashing. Divided by 10000, a seed
        // of 5000 adds 0.5 and gives new random values, whereas a whole 1 would only shift the
        // same pattern by one cell diagonally.
        shader.setUniform1f("patternRandomSeed", static_cast<float>(p.randomSeed) / 10000.0f);
        shader.setUniform1f("colorRandomSeed", static_cast<float>(p.colorRandomSeed) / 10000.0f);
    } else {
        shader.setUniform1i("mapChannel", mMapChannel);
    }
    const DisplaceSettings& d = mDisplace;
    shader.setUniform1f("mapGamma", mMapGamma);
    shader.setUniform1f("invertMap", flag(mInvertMap));
    shader.setUniform1f("showMap", flag(mShowMap));
    shader.setUniform1f("reflect", flag(d.reflect));
    shader.setUniform2f("displaceOffset", d.offsetX, d.offsetY);
    shader.setUniform2f("displaceCenter", d.centerX, d.centerY);
    shader.setUniform2f("displaceScale", d.scaleX, d.scaleY);
    shader.setUniform1f("displaceRotation", d.rotation * degToRadFactor());
    shader.setUniform1f("displaceAlpha", d.alpha);
    shader.setUniform1i("edgeType", d.edgeType);
    // A setting of 1 shifts the map value by 0.1, down for red and up for blue; green and alpha
    // keep the unshifted value.
    shader.setUniform1f("chromaticAberration", d.chromaticAberration * 0.1f);
    shader.setUniformVec2("viewPort", size);
}

void DisplacementMap::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || input.id() == 0) return;
    // Fetched before this pass binds anything, so GL calls made on the way cannot disturb the
    // state set below.
    const GLTexture map = mapTexture(input, time);
    if (mQuad.name() == 0) {
        mQuad.upload(GL_ARRAY_BUFFER, kFullScreenQuad, sizeof(kFullScreenQuad), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    GLShader& shader = program(mMapSource);
    // Every pixel of the target is written: blending left on by an earlier
    // pass must not mix it with the cleared output.
    gl->glDisable(GL_BLEND);
    shader.use();
    if (shader.program() == 0) return;
    if (mMapSource != kPatternSource && mMapSource != kLayerSource) {
        // A map source without a program of its own: the input unchanged.
        shader.setUniform1f("flip", flipOf(input));
        shader.setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
        drawQuad(shader, mQuad.name(), GL_TRIANGLE_FAN);
        return;
    }
    shader.setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
    shader.setUniform1f("v_flip", flipOf(input));
    if (mMapSource == kLayerSource) {
        shader.setTexture("mapTexture", GL_TEXTURE_2D, map.id(), 1);
        shader.setUniform1f("m_flip", flipOf(map));
    }
    setUniforms(shader, pictureSize());
    // A vertex is four floats, x, y, u, v: 16 bytes, with the texture coordinates 8 bytes in. The
    // position attribute reads three of them, so its z is the vertex's u.
    constexpr int kStride = 4 * sizeof(float);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mQuad.name());
    shader.setAttribPointer3f(0, nullptr, kStride);
    shader.setAttribPointer2f(1, reinterpret_cast<const void*>(2 * sizeof(float)), kStride);
    gl->glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    shader.disableAttrib(0);
    shader.disableAttrib(1);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The map was bound to unit 1, so unit 0 is made active again for the passes that follow.
    gl->glActiveTexture(GL_TEXTURE0);
}

}  // namespace KYVideoEngine::Core
