/*
 * Draws a grid of cells over the layer's area, each filled with a shape or with the picture of
 * another layer, and moves, turns, scales and fades the cells as a wipe or dissolve passes over
 * them. update reads the parameters into mValues and marks the program stale when a value that
 * selects shader text changes. draw then turns mValues into one rectangle per cell and a set of
 * uniforms, rebuilds the program if it is stale, and draws the whole grid in one call. It relies
 * on update having run first, since it takes its settings from mValues. A content kind or fit mode
 * outside the supported range makes draw copy the input instead.
 */
#include "Render/Effects/SuperPattern.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<SuperPattern> registrar(SuperPattern::kMatchName);

// bindParameters fills only these slots of mParams; the others, such as 9 and 15, stay null. An
// index newly read in update has to be listed here too, and mParams must have room for index 46.
constexpr int kParameterIndices[] = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 16, 17, 18, 19,
                                     20, 23, 24, 25, 28, 29, 30, 33, 34, 35, 39, 40, 43, 44, 45, 46};

// The one affect mode that is tested for; every other value selects the dissolve.
constexpr int32_t kLinearWipe = 1;
constexpr int32_t kLayerContent = 11;

// Positions arrive in pixels with the origin at the top left and y pointing down. In a 200x100
// view (0, 0) becomes (-1, 1) and (200, 100) becomes (1, -1). The six vertices of a cell carry
// equal grid and origin values, so interpolation leaves them constant across the cell.
const char* const kVertexSource =
    "attribute vec2 position;\n"
    "attribute vec2 input_grid;\n"
    "attribute vec2 input_origin;\n"
    "uniform vec2 viewPort;\n"
    "varying vec2 grid;\n"
    "varying vec2 origin;\n"
    "void main() {\n"
    "    grid = input_grid;\n"
    "    origin = input_origin;\n"
    "    vec2 halfView = viewPort * 0.5;\n"
    "    gl_Position = vec4((position.x - halfView.x) / halfView.x, (halfView.y - position.y) / halfView.y, "
    "0.0, 1.0);\n"
    "}\n";

// Works backwards from the pixel: it undoes the cell's offset, rotation and scale around its
// centre K to find which point of the untouched cell to sample. The rectangle stays where it is;
// only the picture inside it moves. The weight f, from 0 to 1, multiplies every change, and the
// random terms can only shrink a change, since srand lies in [0, 1). With f = 1 and scale = 1, s
// is 2: the picture doubles in size and e is halved to keep the edge equally thin. The functions
// declared before main are defined by the pieces fragmentSource appends, so their signatures must
// match.
const char* const kMainSource =
    "uniform vec4 contentColor;\n"
    "uniform vec2 shapeSize;\n"
    "uniform vec2 mirror;\n"
    "uniform vec2 gridSpace;\n"
    "uniform vec2 viewPort;\n"
    "uniform float edgeSize;\n"
    "uniform float opacity;\n"
    "uniform float opacityRandom;\n"
    "uniform float opacityRandomSeed;\n"
    "uniform float rotation;\n"
    "uniform float rotationRandom;\n"
    "uniform float rotationRandomSeed;\n"
    "uniform float scale;\n"
    "uniform float scaleRandom;\n"
    "uniform float scaleRandomSeed;\n"
    "uniform vec2 offsetTrans;\n"
    "uniform float offsetDirection;\n"
    "uniform float offsetRandom;\n"
    "uniform float offsetRandomSeed;\n"
    "uniform float dissolveFeather;\n"
    "uniform float dissolveTransitionPercent;\n"
    "uniform float linearTransitionAngle;\n"
    "uniform vec2 linearTransitionStartPoint;\n"
    "uniform vec4 linearTransitionCorner;\n"
    "uniform float affectRandomSeed;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform lowp float flip;\n"
    "uniform vec2 textureSize;\n"
    "varying vec2 grid;\n"
    "varying vec2 origin;\n"
    "const float SQRT_2 = 1.4142135623730951;\n"
    "float nrand(vec2 n) {\n"
    "    return fract(sin(dot(n, vec2(12.9898, 78.233))) * 43758.5453);\n"
    "}\n"
    "float affectRand(vec2 p) {\n"
    "    return nrand(p + 0.07 * fract(0.12 * affectRandomSeed));\n"
    "}\n"
    "float srand(vec2 p, float s) {\n"
    "    return nrand(p + 0.07 * fract(3.1415 * s));\n"
    "}\n"
    "vec2 mirrorInRect(vec2 g, vec2 q, vec2 o, vec2 s) {\n"
    "    vec2 b = o + s;\n"
    "    return mix(q, b - (q - o), mirror * mod(g, 2.0));\n"
    "}\n"
    "float pixelStrength(vec2 q) {\n"
    "    return step(0.0, q.x) * step(0.0, q.y) * (1.0 - step(1.0, q.x)) * (1.0 - step(1.0, q.y));\n"
    "}\n"
    "vec2 getUV(vec2 samplePos, vec2 G, vec2 O, vec2 S);\n"
    "vec4 readContentColor(vec2 uv, float e);\n"
    "float affectValue(vec2 K);\n"
    "vec4 getColor(vec2 samplePos, vec2 G, vec2 O, vec2 S, float e, float transparency);\n"
    "void main() {\n"
    "    vec2 pixel = vec2(gl_FragCoord.x, viewPort.y - gl_FragCoord.y);\n"
    "    vec2 G = grid;\n"
    "    vec2 O = origin;\n"
    "    vec2 S = shapeSize;\n"
    "    vec2 K = O + S * 0.5;\n"
    "    float f = affectValue(K);\n"
    "    vec2 t = f * offsetTrans;\n"
    "    t -= t * offsetRandom * srand(G, offsetRandomSeed);\n"
    "    t *= vec2(mix(1.0, offsetDirection, step(0.5, srand(G * 0.298, offsetRandomSeed))),\n"
    "              mix(1.0, offsetDirection, step(0.5, srand(G * 0.531, offsetRandomSeed))));\n"
    "    vec2 p = pixel - (K + t);\n"
    "    float a = f * rotation;\n"
    "    a -= a * rotationRandom * srand(G * 3.0, rotationRandomSeed);\n"
    "    float s = f * scale;\n"
    "    s -= s * scaleRandom * srand(G * 3.0, scaleRandomSeed);\n"
    "    s += 1.0;\n"
    "    vec2 samplePos = vec2(p.x * cos(a) + p.y * sin(a), -p.x * sin(a) + p.y * cos(a)) / s + K;\n"
    "    float e = edgeSize * abs(1.0 / s);\n"
    "    float transparency = f * opacity;\n"
    "    transparency -= transparency * opacityRandom * srand(G * 2.0, opacityRandomSeed);\n"
    "    gl_FragColor = getColor(samplePos, G, O, S, e, transparency);\n"
    "}\n";

// getUV by fit mode 1 to 4.
const char* const kFitPieces[] = {
    "vec2 getUV(vec2 samplePos, vec2 G, vec2 O, vec2 S) {\n"
    "    float k = min(S.x / textureSize.x, S.y / textureSize.y);\n"
    "    vec2 T = textureSize * k;\n"
    "    vec2 m = (S - T) / 2.0;\n"
    "    return (mirrorInRect(G, samplePos, O, S) - (O + m)) / T;\n"
    "}\n",
    "vec2 getUV(vec2 samplePos, vec2 G, vec2 O, vec2 S) {\n"
    "    float k = max(S.x / textureSize.x, S.y / textureSize.y);\n"
    "    vec2 T = textureSize * k;\n"
    "    vec2 m = (S - T) / 2.0;\n"
    "    return (mirrorInRect(G, samplePos, O, S) - (O + m)) / T;\n"
    "}\n",
    "vec2 getUV(vec2 samplePos, vec2 G, vec2 O, vec2 S) {\n"
    "    return (mirrorInRect(G, samplePos, O, S) - O) / S;\n"
    "}\n",
    "vec2 getUV(vec2 samplePos, vec2 G, vec2 O, vec2 S) {\n"
    "    return mirrorInRect(G, samplePos - G * gridSpace, O - G * gridSpace, S) / viewPort;\n"
    "}\n",
};

// The shape of a distance: the content colour, opaque inside.
const char* const kShapeHead =
    "vec4 readContentColor(vec2 uv, float e) {\n"
    "    vec2 P = vec2(0.5) - uv;\n";
// Ends the pieces that leave a signed distance in v, negative inside the shape. Alpha is 1 from v
// = -e inwards and falls to 0 at the outline, which gives a soft edge of width e.
const char* const kDistanceTail =
    "    return vec4(contentColor.rgb, 1.0 - smoothstep(-e, 0.0, v));\n"
    "}\n";

// readContentColor by content kind 1 to 11 (the part after kShapeHead).
const char* const kContentPieces[] = {
    // 1 disc
    "    return vec4(contentColor.rgb, 1.0 - smoothstep(0.5 - e, 0.5, length(uv - vec2(0.5))));\n"
    "}\n",
    // 2 ring
    "    float v = max(length(P) - 0.5, -(length(P) - 0.3));\n",
    // 3 heart
    "    vec2 st = vec2(1.0) - 2.0 * uv;\n"
    "    float k = 1.0 + 0.47572011286185856 * sin(11.30958 + 0.5 * st.y) * 0.09071795328941251;\n"
    "    st *= vec2(0.5, 1.5) + k * vec2(0.5, -0.5);\n"
    "    st *= 0.6;\n"
    "    st.y = -0.1 - 1.2 * st.y + abs(st.x) * (1.0 - abs(st.x));\n"
    "    return vec4(contentColor.rgb, smoothstep(-e, 0.0, 0.5 - length(st)));\n"
    "}\n",
    // 4 diagonal cross
    "    float x = (SQRT_2 / 2.0) * (P.x - P.y);\n"
    "    float y = (SQRT_2 / 2.0) * (P.x + P.y);\n"
    "    float r1 = max(abs(x - 0.3), abs(x + 0.3));\n"
    "    float r2 = max(abs(y - 0.3), abs(y + 0.3));\n"
    "    float r3 = max(abs(x), abs(y));\n"
    "    float v = max(min(r1, r2), r3) - 0.4;\n",
    // 5 triangle
    "    float a = atan(P.x, P.y) + 1.0471975511965976;\n"
    "    float v = cos(floor(0.5 + a / 2.0943951023931953) * 2.0943951023931953 - a) * length(P) - 0.25;\n",
    // 6 square
    "    vec2 d = max(-uv, uv - 1.0);\n"
    "    float v = length(max(vec2(0.0), d)) + min(0.0, max(d.x, d.y));\n",
    // 7 hexagon
    "    float a = atan(P.x, P.y) + 0.5235987755982988;\n"
    "    float v = cos(floor(0.5 + a / 1.0471975511965976) * 1.0471975511965976 - a) * length(P) - 0.4;\n",
    // 8 octagon
    "    float a = atan(P.x, P.y) + 0.39269908169872414;\n"
    "    float v = cos(floor(0.5 + a / 0.7853981633974483) * 0.7853981633974483 - a) * length(P) - 0.4;\n",
    // 9 cross with one bar moved
    "    float x = -P.y;\n"
    "    float y = P.x;\n"
    "    float r1 = max(abs(x - 0.2 + 0.2), abs(x - 0.2 - 0.2));\n"
    "    float r2 = max(abs(y - 0.2), abs(y + 0.2));\n"
    "    float r3 = max(abs(x), abs(y));\n"
    "    float v = max(min(r1, r2), r3) - 0.3;\n",
    // 10 chevron
    "    float x = (P.x - P.y) / SQRT_2;\n"
    "    float y = (P.x + P.y) / SQRT_2;\n"
    "    float r1 = max(abs(x), abs(y)) - 0.3;\n"
    "    float r2 = max(abs(x - 0.3), abs(y - 0.3)) - 0.3;\n"
    "    float v = max(r1, -r2);\n",
    // 11 layer picture
    "    return texture2D(videoTexture, vec2(uv.x, (1.0 - uv.y) * sign(flip) + step(flip, 0.0)));\n"
    "}\n",
};

// Weighs a cell by how far its centre lies from the line where the wipe starts. M is the extent of
// the view across that line, and the feather is added to it so that the soft band can leave the
// view completely. In a view 200 wide with angle 0 and feather 50, q is 0.2 and x reaches at most
// 0.8 inside the view, so at p = 1 every centre there has weight 1, and at p = 0 every one has
// weight 0. At p = 0.5 the weight falls from 1 to 0 between x = 0.3 and x = 0.5.
const char* const kLinearAffect =
    "float lineDistance(vec2 X, vec2 A, vec2 B) {\n"
    "    vec2 d = B - A;\n"
    "    return abs(d.x * (A.y - X.y) - d.y * (A.x - X.x)) / length(d);\n"
    "}\n"
    "mat2 rotationMatrix(float a) {\n"
    "    return mat2(cos(a), -sin(a), sin(a), cos(a));\n"
    "}\n"
    "float affectValue(vec2 K) {\n"
    "    float p = dissolveTransitionPercent;\n"
    "    vec2 n = rotationMatrix(-linearTransitionAngle) * vec2(0.0, 1.0);\n"
    "    vec4 corner = linearTransitionCorner;\n"
    "    float M = lineDistance(corner.xy, vec2(0.0), n) + lineDistance(corner.zw, vec2(0.0), n);\n"
    "    float q = dissolveFeather / (M + dissolveFeather);\n"
    "    vec2 start = linearTransitionStartPoint;\n"
    "    float x = lineDistance(K, start, start + n) / (M + dissolveFeather);\n"
    // Without a feather the edge is hard (smoothstep of equal edges has no
    // defined value).
    "    if (q <= 0.0) return 1.0 - step(p, x);\n"
    "    return 1.0 - smoothstep(p - q, p, x);\n"
    "}\n";

// A cell is either fully affected or not at all; the feather plays no part. The random value
// depends on the cell centre, so all pixels of a cell agree. It lies in [0, 1), so a transition of
// 0 affects no cell and 1 affects every cell.
const char* const kDissolveAffect =
    "float affectValue(vec2 K) {\n"
    "    return 1.0 - step(dissolveTransitionPercent, affectRand(K));\n"
    "}\n";

// Two tests are needed: uv must lie inside the picture and uvs inside the cell. In fit mode 4 uv
// spans the whole view, so only uvs stops a moved cell from showing what belongs to its
// neighbours.
const char* const kClippedColor =
    "vec4 getColor(vec2 samplePos, vec2 G, vec2 O, vec2 S, float e, float transparency) {\n"
    "    vec2 uv = getUV(samplePos, G, O, S);\n"
    "    vec2 uvs = (mirrorInRect(G, samplePos, O, S) - O) / S;\n"
    "    vec4 c = readContentColor(uv, e);\n"
    "    c.a *= pixelStrength(uv) * pixelStrength(uvs) * (1.0 - transparency);\n"
    "    return c;\n"
    "}\n";

// fract brings uv back into [0, 1), so the picture tiles endlessly and there is no cut at the
// cell's own area. update selects this only for fit mode 4.
const char* const kRepeatedColor =
    "vec4 getColor(vec2 samplePos, vec2 G, vec2 O, vec2 S, float e, float transparency) {\n"
    "    vec2 uv = fract(getUV(samplePos, G, O, S));\n"
    "    vec4 c = readContentColor(uv, e);\n"
    "    c.a *= pixelStrength(uv) * (1.0 - transparency);\n"
    "    return c;\n"
    "}\n";

// The range matches the entries of kContentPieces. A new kind needs this limit and the clamp in
// fragmentSource raised together.
bool isKnownKind(int32_t kind) {
    return kind >= 1 && kind <= 11;
}

// Matches the four entries of kFitPieces, and the clamp in fragmentSource has to follow it.
bool isKnownFit(int32_t mode) {
    return mode >= 1 && mode <= 4;
}

// Null when the effect has no root manager; callers then work with unscaled sizes.
const RenderSettings* settingsOf(const RenderEffect& effect) {
    RenderManager* root = effect.rootManager();
    return root ? root->renderSettings() : nullptr;
}

float scaled(const RenderSettings* settings, float value) {
    return settings ? settings->scaleFloat(value) : value;
}

}  // namespace

SuperPattern::SuperPattern(RenderLayer* owner) : GeneralEffectBase(owner) {}

// The cached pointers must lead to this object's parameters, not to those of the source, so they
// are looked up anew. The shaders, buffers and mValues are not copied either: the copy needs its
// own update and builds its own program when first drawn.
SuperPattern::SuperPattern(const SuperPattern& other) : GeneralEffectBase(other) {
    bindParameters();
}

SuperPattern::~SuperPattern() = default;

// Binding comes after the base class has read the definition, so no pointer cached before the load
// is kept.
void SuperPattern::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

// Clearing first leaves null in every slot that is not listed, rather than a pointer from an
// earlier binding.
void SuperPattern::bindParameters() {
    mParams.fill(nullptr);
    for (int index : kParameterIndices) mParams[static_cast<size_t>(index)] = parameter(index);
}

void SuperPattern::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    Values& v = mValues;
    // Counts at or below 0 are refused (the previous count stays).
    const auto count = [f](const EffectParameter* p, int32_t& kept) {
        // Reads into a copy so that a refused value never reaches the kept count. With 8 kept, a
        // read of 0 leaves 8, and a read above kMaxCells stores kMaxCells.
        int32_t read = kept;
        updateInt(p, f, read, false);
        if (read > 0) kept = std::min(read, kMaxCells);
    };
    count(param(1), v.columns);
    count(param(2), v.rows);
    // Starts from the old flag because update may run several times before the next draw; a change
    // seen by an earlier run must survive until buildProgram clears it.
    bool rebuild = mProgramStale;
    rebuild |= updateInt(param(3), f, v.contentKind, false);
    updateColor(param(4), f, v.contentColor);
    updateString(param(5), f, v.contentLayerKey);
    rebuild |= updateInt(param(6), f, v.fitMode, false);
    updateInt(param(8), f, v.mirrorMode, false);
    updateBool(param(7), f, v.clipRead);
    // Clipping is a choice in fit mode 4 only; the other modes always clip. The derived value is
    // what gets compared, so switching the parameter in modes 1 to 3 does not rebuild the program.
    const bool clip = v.fitMode == 4 ? v.clipRead : true;
    rebuild |= clip != v.clipToCell;
    v.clipToCell = clip;
    rebuild |= updateInt(param(10), f, v.affectMode, false);
    updateFloat(param(11), f, v.wipeAngle, false);
    updateFloat(param(12), f, v.transition, false);
    updateFloat(param(13), f, v.feather, false);
    updateInt(param(14), f, v.affectSeed, false);
    updateFloat(param(16), f, v.offsetX, false);
    updateFloat(param(17), f, v.offsetY, false);
    updateFloat(param(18), f, v.offsetRandom, false);
    updateBool(param(19), f, v.offsetReversal);
    updateInt(param(20), f, v.offsetSeed, false);
    updateFloat(param(23), f, v.rotation, false);
    updateFloat(param(24), f, v.rotationRandom, false);
    updateInt(param(25), f, v.rotationSeed, false);
    updateFloat(param(28), f, v.scale, false);
    updateFloat(param(29), f, v.scaleRandom, false);
    updateInt(param(30), f, v.scaleSeed, false);
    updateFloat(param(33), f, v.opacity, false);
    updateFloat(param(34), f, v.opacityRandom, false);
    updateInt(param(35), f, v.opacitySeed, false);
    updateInt(param(39), f, v.staggerDirection, false);
    updateFloat(param(40), f, v.staggerAmount, false);
    updateInt(param(43), f, v.columnOrder, false);
    updateInt(param(44), f, v.rowOrder, false);
    updateFloat(param(45), f, v.gapX, false);
    updateFloat(param(46), f, v.gapY, false);
    mProgramStale = rebuild;
    const RenderSettings* settings = settingsOf(*this);
    // Offsets, stagger and gaps go to the render scale, to match the scaled viewport that draw
    // uses. They are scaled in place, so each update has to store the plain value first or the
    // factor would compound.
    v.offsetX = scaled(settings, v.offsetX);
    v.offsetY = scaled(settings, v.offsetY);
    v.staggerAmount = scaled(settings, v.staggerAmount);
    v.gapX = scaled(settings, v.gapX);
    v.gapY = scaled(settings, v.gapY);
    RenderEffect::update(time);
}

void SuperPattern::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    std::string key;
    // Reads the key for the requested time into a local, so frames can be collected for a time
    // other than the last update without disturbing mValues.
    updateString(param(5), time.frame(), key);
    RenderLayer* layer = layerByName(key, time);
    // A key that names the owner itself is skipped, as the layer would otherwise request its own
    // frames through its own effect.
    if (!layer || !owner() || owner()->hasUuid(key)) return;
    ReferencedLayer::collectSourceFrames(layer, owner(), time, requests);
}

// Has to hold before the program is built: fragmentSource clamps bad values and would silently
// draw a different shape or fit.
bool SuperPattern::hasKnownPieces() const {
    return isKnownKind(mValues.contentKind) && isKnownFit(mValues.fitMode);
}

// Returns an angle in [0, 360). fmod keeps the sign of its input, so -90 stays -90 and becomes 270
// by the addition, while 450 gives 90.
float SuperPattern::reducedAngle(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    // A tiny negative angle rounds up to 360 itself.
    return angle >= 360.0f ? 0.0f : angle;
}

// ---- cells ----

Vec2i SuperPattern::cellCounts(const Vec2i& viewport) const {
    // An empty view gives no cells, which buildRects turns into an empty list and draw into an
    // early return.
    if (viewport.x() <= 0 || viewport.y() <= 0) return Vec2i(0, 0);
    // At most one cell per pixel: 500 columns in a view 320 wide become 320. This keeps the
    // whole-number cell size in computeUniforms at 1 or more.
    return Vec2i(std::min(mValues.columns, viewport.x()), std::min(mValues.rows, viewport.y()));
}

// Appends one cell as two triangles. column and row are the logical grid position, which also
// drives mirroring and the random values in the shader, so they stay the same even when the
// rectangle wraps to another place.
void SuperPattern::addRect(float column, float row, float w, float h, const Vec2& stagger, const Vec2& wrap) {
    const Values& v = mValues;
    // The stagger touches odd rows or columns only, through fmod(…, 2). Column 2, row 1 with w =
    // 50, gap 10 and a sideways stagger of 20 starts at 100 + 20 + 20 = 140.
    float ox = column * w + column * v.gapX + stagger.x() * std::fmod(row, 2.0f);
    float oy = row * h + row * v.gapY + stagger.y() * std::fmod(column, 2.0f);
    // Only a cell lying wholly outside the wrap area is moved; one that still overlaps it stays
    // where it is and is cut by the view.
    const bool outside = ox >= wrap.x() || oy >= wrap.y() || ox + w <= 0.0f || oy + h <= 0.0f;
    // Large negative gaps can make the wrap size zero or negative, and fmod by zero would put NaN
    // into the vertices.
    if (outside && wrap.x() > 0.0f && wrap.y() > 0.0f) {
        // Brings the cell back in on the opposite side. With a wrap width of 240, 260 becomes 20,
        // while -60 stays -60 after fmod and needs the addition to become 180.
        ox = std::fmod(ox, wrap.x());
        oy = std::fmod(oy, wrap.y());
        if (ox < 0.0f) ox += wrap.x();
        if (oy < 0.0f) oy += wrap.y();
    }
    const float corners[6][2] = {{ox, oy},         {ox, oy + h}, {ox + w, oy + h},
                                 {ox + w, oy + h}, {ox + w, oy}, {ox, oy}};
    RectData cell;
    for (size_t i = 0; i < 6; ++i) {
        // Six floats per vertex: position, grid position, cell origin. draw's stride and attribute
        // offsets rely on this order, and RectData must hold 36 floats.
        float* vertex = cell.data() + i * 6;
        vertex[0] = corners[i][0];
        vertex[1] = corners[i][1];
        vertex[2] = column;
        vertex[3] = row;
        vertex[4] = ox;
        vertex[5] = oy;
    }
    mRects.push_back(cell);
}

// The order of mRects is the drawing order, which matters where negative gaps or stagger make
// rectangles overlap. An order value of 1 reverses an axis: three columns are then added as 2, 1,
// 0.
void SuperPattern::buildRects(const Vec2i& viewport) {
    mRects.clear();
    const Vec2i counts = cellCounts(viewport);
    if (counts.x() <= 0 || counts.y() <= 0) return;
    const Values& v = mValues;
    // Direction 1 shifts odd rows sideways; any other value shifts odd columns vertically.
    const Vec2 stagger = v.staggerDirection == 1 ? Vec2(v.staggerAmount, 0.0f) : Vec2(0.0f, v.staggerAmount);
    // Kept fractional so the cells fill the view exactly: 100 pixels in 3 columns gives 33.33
    // each.
    const float w = static_cast<float>(viewport.x()) / static_cast<float>(counts.x());
    const float h = static_cast<float>(viewport.y()) / static_cast<float>(counts.y());
    // The period of the pattern: one gap for each cell, including the last. Width 200 with 4
    // columns and a gap of 10 gives 240, which is 4 steps of 60.
    const Vec2 wrap(static_cast<float>(viewport.x()) + v.gapX * static_cast<float>(counts.x()),
                    static_cast<float>(viewport.y()) + v.gapY * static_cast<float>(counts.y()));
    mRects.reserve(static_cast<size_t>(counts.x()) * static_cast<size_t>(counts.y()));
    for (int32_t i = 0; i < counts.y(); ++i) {
        const int32_t r = v.rowOrder == 1 ? counts.y() - 1 - i : i;
        for (int32_t j = 0; j < counts.x(); ++j) {
            const int32_t c = v.columnOrder == 1 ? counts.x() - 1 - j : j;
            addRect(static_cast<float>(c), static_cast<float>(r), w, h, stagger, wrap);
        }
    }
}

// Converts the settings to what the shader expects: percentages become fractions and degrees
// become radians. It makes no GL calls and changes no state.
SuperPattern::Uniforms SuperPattern::computeUniforms(const Vec2i& viewport, const Vec2& textureSize) const {
    const Values& v = mValues;
    Uniforms u;
    const Vec2i counts = cellCounts(viewport);
    const int32_t vw = viewport.x();
    const int32_t vh = viewport.y();
    // Whole pixels, rounded down; the zero check guards the division when the view is empty.
    const int32_t cw = counts.x() > 0 ? vw / counts.x() : 0;
    const int32_t ch = counts.y() > 0 ? vh / counts.y() : 0;
    u.viewPort = viewport.toVec2();
    u.contentColor = v.contentColor;
    u.textureSize = textureSize;
    // The edge is one pixel expressed in uv units. In fit mode 4 uv spans the view, otherwise the
    // cell, so the shorter side of that area is the divisor: a 50x40 cell gives 1 / 40 = 0.025.
    const int32_t edgeBase = v.fitMode == 4 ? std::min(vw, vh) : std::min(cw, ch);
    u.edgeSize = edgeBase > 0 ? 1.0f / static_cast<float>(edgeBase) : 0.0f;
    u.shapeSize = Vec2(static_cast<float>(cw), static_cast<float>(ch));
    u.gridSpace = Vec2(v.gapX, v.gapY);
    // Modes 1 to 4 give (0, 0), (1, 0), (0, 1) and (1, 1). The shader multiplies this by the grid
    // position modulo 2, so only odd columns or rows are flipped. The subtraction is done in 64
    // bits so that the smallest int32_t cannot overflow.
    const int32_t m = v.mirrorMode;
    // The remainder takes the sign of m - 1.
    u.mirror = Vec2(static_cast<float>((static_cast<int64_t>(m) - 1) % 2), m >= 3 ? 1.0f : 0.0f);
    u.dissolveTransitionPercent = v.transition / 100.0f;
    u.dissolveFeather = v.feather;
    // Reduced into one turn: the start point and corner follow the angle
    // in [0, 360) and the direction is the same either way.
    const float angle = reducedAngle(v.wipeAngle);
    u.linearTransitionAngle = angle * degToRadFactor();
    const auto w = static_cast<float>(vw);
    const auto h = static_cast<float>(vh);
    // Each quarter turn picks the view corner where the wipe starts and the pair of opposite
    // corners that spans the view across the wipe line. An angle of 0 wipes left to right, 90 top
    // to bottom, 180 right to left and 270 bottom to top.
    if (angle < 90.0f) {
        u.linearTransitionStartPoint = Vec2(0.0f, 0.0f);
        u.linearTransitionCorner = Vec4(0.0f, 0.0f, w, h);
    } else if (angle < 180.0f) {
        u.linearTransitionStartPoint = Vec2(w, 0.0f);
        u.linearTransitionCorner = Vec4(w, 0.0f, 0.0f, h);
    } else if (angle < 270.0f) {
        u.linearTransitionStartPoint = Vec2(w, h);
        u.linearTransitionCorner = Vec4(0.0f, 0.0f, w, h);
    } else {
        u.linearTransitionStartPoint = Vec2(0.0f, h);
        u.linearTransitionCorner = Vec4(w, 0.0f, 0.0f, h);
    }
    u.affectRandomSeed = static_cast<float>(v.affectSeed);
    u.offsetTrans = Vec2(v.offsetX, v.offsetY);
    u.offsetRandom = v.offsetRandom / 100.0f;
    // With -1 the shader flips the offset on each axis for about half of the cells, chosen by the
    // seed; with 1 its mix has no effect.
    u.offsetDirection = v.offsetReversal ? -1.0f : 1.0f;
    u.offsetRandomSeed = static_cast<float>(v.offsetSeed);
    // This is the amount of opacity taken away: 100 makes a fully affected cell invisible and 0
    // leaves it as it is.
    u.opacity = v.opacity / 100.0f;
    u.opacityRandom = v.opacityRandom / 100.0f;
    u.opacityRandomSeed = static_cast<float>(v.opacitySeed);
    // Added to 1 in the shader, so 50 draws a fully affected cell at 1.5 times its size and 0
    // leaves the size alone.
    u.scale = v.scale / 100.0f;
    u.scaleRandom = v.scaleRandom / 100.0f;
    u.scaleRandomSeed = static_cast<float>(v.scaleSeed);
    u.rotation = v.rotation * degToRadFactor();
    u.rotationRandom = v.rotationRandom / 100.0f;
    u.rotationRandomSeed = static_cast<float>(v.rotationSeed);
    return u;
}

// ---- program ----

std::string SuperPattern::vertexSource() {
    return kVertexSource;
}

// Joins one piece of each sort behind the main source, which already declares the functions they
// define. The clamps keep the array indices valid even for a caller that has not checked the
// values.
std::string SuperPattern::fragmentSource(int32_t contentKind, int32_t fitMode, int32_t affectMode,
                                         bool clipToCell) {
    std::string text = kMainSource;
    // Mode 1 shows the whole picture inside the cell, 2 covers the cell, 3 stretches, and 4
    // spreads one picture over the view. For a 200x200 picture in a 100x50 cell, mode 1 gives
    // 50x50 and mode 2 gives 100x100, both centred.
    text += kFitPieces[std::clamp(fitMode, 1, 4) - 1];
    const int32_t kind = std::clamp(contentKind, 1, 11);
    text += kShapeHead;
    text += kContentPieces[kind - 1];
    // Kinds 1, 3 and 11 return a colour and close the function themselves; the others stop after
    // computing v and do not compile without the tail.
    if (kind != 1 && kind != 3 && kind != kLayerContent) text += kDistanceTail;
    text += affectMode == kLinearWipe ? kLinearAffect : kDissolveAffect;
    text += clipToCell ? kClippedColor : kRepeatedColor;
    return text;
}

// Does nothing while the existing program still fits. It is called from draw, where GL is known to
// be ready, rather than from update.
void SuperPattern::buildProgram() {
    if (mShader && !mProgramStale) return;
    mProgramStale = false;
    const Values& v = mValues;
    mShader = std::make_unique<GLShader>(
        vertexSource(), fragmentSource(v.contentKind, v.fitMode, v.affectMode, v.clipToCell));
    // draw sets up the vertex data by these numbers, so the two places must agree.
    mShader->bindAttribute("position", 0);
    mShader->bindAttribute("input_grid", 1);
    mShader->bindAttribute("input_origin", 2);
}

// The warning appears once per effect object, since the flag is not reset here; otherwise it would
// repeat on every frame.
void SuperPattern::drawInputUnchanged(GLTexture input) {
    if (!mUnknownPiecesReported) {
        logWarn("SuperPattern: content kind %d or fit mode %d is unknown; the picture is drawn unchanged",
                mValues.contentKind, mValues.fitMode);
        mUnknownPiecesReported = true;
    }
    if (!mCopyShader) mCopyShader = makeQuadShader(kQuadCopyVertexSource, kQuadCopyFragmentSource);
    // A name of 0 means the quad has not been uploaded yet, so this happens on first use only.
    if (mQuad.name() == 0) {
        mQuad.upload(GL_ARRAY_BUFFER, kFullScreenQuad, sizeof(kFullScreenQuad), GL_STATIC_DRAW);
    }
    mCopyShader->use();
    mCopyShader->setUniform1f("flip", flipOf(input));
    mCopyShader->setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
    drawQuad(*mCopyShader, mQuad.name(), GL_TRIANGLE_FAN);
}

void SuperPattern::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || input.id() == 0) return;
    // Without blending each cell's colour and alpha replace what is in the target, including the
    // transparent pixels around a shape.
    gl->glDisable(GL_BLEND);
    if (!hasKnownPieces()) {
        drawInputUnchanged(input);
        return;
    }
    const Values& v = mValues;
    // Stands in whenever no layer picture is available, so the sampler has a texture bound for
    // every content kind.
    GLTexture content = ReferencedLayer::blankTexture(owner());
    // A square default keeps shapes undistorted in fit modes 1 and 2, where only the ratio of the
    // sides counts.
    Vec2 textureSize(100.0f, 100.0f);
    if (!v.contentLayerKey.empty() && v.contentKind == kLayerContent && !hasOwnSize()) {
        if (RenderLayer* layer = layerByName(v.contentLayerKey, time)) {
            // A layer of another type gives null here and keeps the square default size, though
            // its picture is still asked for below.
            auto* av = dynamic_cast<RenderAVLayer*>(layer);
            if (AVSource* source = av ? av->source() : nullptr) {
                textureSize =
                    Vec2(static_cast<float>(source->width(true)), static_cast<float>(source->height(true)));
            }
            const GLTexture picture = ReferencedLayer::sourcePicture(layer, owner(), input, time);
            if (picture.id() != 0) content = picture;
        }
    }
    const RenderSettings* settings = settingsOf(*this);
    // Without an owner the effect's own size is used, and without settings the size stays
    // unscaled.
    const Vec2i bounds = owner() ? owner()->bounds().mSize : Vec2i(width(false), height(false));
    const Vec2i viewport = settings ? settings->scaleSize(bounds) : bounds;
    buildRects(viewport);
    if (mRects.empty()) return;
    if (!mCells.upload(GL_ARRAY_BUFFER, mRects.data(), mRects.size() * sizeof(RectData), GL_DYNAMIC_DRAW))
        return;
    buildProgram();
    GLShader& shader = *mShader;
    shader.use();
    constexpr int kStride = 6 * sizeof(float);
    // With a buffer bound, the pointer argument is a byte offset into it, so mCells has to be the
    // bound array buffer at this point.
    shader.setAttribPointer2f(0, nullptr, kStride);
    shader.setAttribPointer2f(1, reinterpret_cast<const void*>(2 * sizeof(float)), kStride);
    shader.setAttribPointer2f(2, reinterpret_cast<const void*>(4 * sizeof(float)), kStride);
    const Uniforms u = computeUniforms(viewport, textureSize);
    shader.setTexture("videoTexture", GL_TEXTURE_2D, content.id(), 0);
    // The layer piece looks only at the sign: a positive flip samples at 1 - uv.y and a negative
    // one at uv.y.
    shader.setUniform1f("flip", flipOf(content));
    shader.setUniformVec2("viewPort", u.viewPort);
    shader.setUniformColor("contentColor", u.contentColor);
    shader.setUniformVec2("textureSize", u.textureSize);
    shader.setUniform1f("edgeSize", u.edgeSize);
    shader.setUniformVec2("shapeSize", u.shapeSize);
    shader.setUniformVec2("gridSpace", u.gridSpace);
    shader.setUniformVec2("mirror", u.mirror);
    shader.setUniform1f("dissolveTransitionPercent", u.dissolveTransitionPercent);
    shader.setUniform1f("dissolveFeather", u.dissolveFeather);
    shader.setUniform1f("linearTransitionAngle", u.linearTransitionAngle);
    shader.setUniformVec2("linearTransitionStartPoint", u.linearTransitionStartPoint);
    shader.setUniformVec4("linearTransitionCorner", u.linearTransitionCorner);
    shader.setUniform1f("affectRandomSeed", u.affectRandomSeed);
    shader.setUniformVec2("offsetTrans", u.offsetTrans);
    shader.setUniform1f("offsetRandom", u.offsetRandom);
    shader.setUniform1f("offsetDirection", u.offsetDirection);
    shader.setUniform1f("offsetRandomSeed", u.offsetRandomSeed);
    shader.setUniform1f("opacity", u.opacity);
    shader.setUniform1f("opacityRandom", u.opacityRandom);
    shader.setUniform1f("opacityRandomSeed", u.opacityRandomSeed);
    shader.setUniform1f("scale", u.scale);
    shader.setUniform1f("scaleRandom", u.scaleRandom);
    shader.setUniform1f("scaleRandomSeed", u.scaleRandomSeed);
    shader.setUniform1f("rotation", u.rotation);
    shader.setUniform1f("rotationRandom", u.rotationRandom);
    shader.setUniform1f("rotationRandomSeed", u.rotationRandomSeed);
    // Six vertices per cell, so a 4x3 grid draws 72.
    gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mRects.size() * 6));
    shader.unuse();
    // The attribute arrays and the buffer binding are global GL state; left enabled, they would
    // leak into whatever is drawn next.
    shader.disableAttrib(0);
    shader.disableAttrib(1);
    shader.disableAttrib(2);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace KYVideoEngine::Core
