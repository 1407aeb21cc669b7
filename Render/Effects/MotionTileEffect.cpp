/*
 * Fills an output box with repeated copies of the layer's picture, computed per pixel in one pass.
 * load turns the JSON into a list of parameter sets, update picks the set of the frame and resizes
 * the owner's bounds through expandBounds, and draw converts the picked set and those bounds into
 * shader uniforms. mCurrent and the owner's LayerBounds carry the state from update to draw, so a
 * frame has to be updated before it is drawn.
 */
#include "Render/Effects/MotionTileEffect.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "Render/Core/Affine.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// No texture coordinate is handed on: the fragment stage derives everything from gl_FragCoord.
const char* const kVertex =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "}\n";

// p: the output pixel, y down. g: its tile, (0, 0) centred on the tile
// centre. c: the input coordinate through the affine, wrapped into one
// tile, then shifted and mirrored per tile.
const char* const kFragment =
    "uniform lowp float flip;\n"
    "uniform sampler2D texture;\n"
    "uniform vec2 origin;\n"
    "uniform vec2 sourceSize;\n"
    "uniform float affine[6];\n"
    "uniform vec2 center;\n"
    "uniform vec2 viewPort;\n"
    "uniform vec2 tileSize;\n"
    "uniform float offsetPhase;\n"
    "uniform float direction;\n"
    "uniform float isMirror;\n"
    "void main() {\n"
    "    vec2 p = vec2(gl_FragCoord.x, viewPort.y - gl_FragCoord.y);\n"
    "    vec2 o = p - origin - center + tileSize / 2.0;\n"
    "    vec2 g = sign(o) * (floor(abs(o) / tileSize) + step(o, vec2(0.0)));\n"
    "    vec2 l = p - origin;\n"
    "    vec2 c = vec2(affine[0] * l.x + affine[1] * l.y + affine[2],\n"
    "                  affine[3] * l.x + affine[4] * l.y + affine[5]);\n"
    "    c = mod(c, sourceSize) / sourceSize;\n"
    "    c.y = 1.0 - c.y;\n"
    "    bool oddRow = mod(g.y, 2.0) != 0.0;\n"
    "    bool oddColumn = mod(g.x, 2.0) != 0.0;\n"
    "    if (direction > 0.5) {\n"
    "        if (oddRow) c.x = mod(c.x - offsetPhase + 2.0, 2.0);\n"
    "        if (isMirror > 0.5) {\n"
    "            if (oddRow) c.y = 1.0 - c.y;\n"
    "            if ((!oddColumn && mod(c.x, 2.0) > 1.0) || (oddColumn && mod(c.x, 2.0) < 1.0))\n"
    "                c.x = 1.0 - mod(c.x, 1.0);\n"
    "        }\n"
    "    } else {\n"
    "        if (oddColumn) c.y = c.y + offsetPhase;\n"
    "        if (isMirror > 0.5) {\n"
    "            if (oddColumn) c.x = 1.0 - c.x;\n"
    "            if ((!oddRow && mod(c.y, 2.0) > 1.0) || (oddRow && mod(c.y, 2.0) < 1.0))\n"
    "                c.y = 1.0 - mod(c.y, 1.0);\n"
    "        }\n"
    "    }\n"
    "    c = mod(c, 1.0);\n"
    "    gl_FragColor = texture2D(texture, vec2(c.x, c.y * sign(flip) + step(flip, 0.0)));\n"
    "}\n";

// Keeps the divisions by the tile size finite, both for the affine's scale in uniforms() and in
// the shader. Negative fractions are raised to it as well.
constexpr float kSmallestFraction = 1e-5f;

// 9 numbers, the switches (6 and 8) integers.
bool readPack(const rapidjson::Value& value, MotionTileEffect::DataPack& pack) {
    std::vector<float> n;
    if (!EffectDataJson::readValueSet(value, 9, 9, n)) return false;
    // The switches are read again from the JSON as integers, because the float list would let a
    // value such as 0.5 pass. The pack is written only after every read has succeeded, so a
    // rejected set leaves it untouched. Percentages become fractions (150 gives 1.5), while the
    // phase stays in degrees.
    int32_t mirror = 0, horizontal = 0;
    if (!readJsonInt(value[6], mirror) || !readJsonInt(value[8], horizontal)) return false;
    pack.tileCenter.set(n[0], n[1]);
    pack.tileWidth = n[2] / 100.0f;
    pack.tileHeight = n[3] / 100.0f;
    pack.outputWidth = n[4] / 100.0f;
    pack.outputHeight = n[5] / 100.0f;
    pack.mirrorEdges = mirror != 0;
    pack.phase = n[7];
    pack.horizontalPhaseShift = horizontal != 0;
    return true;
}

const RenderEffectRegistrar<MotionTileEffect> registrar(MotionTileEffect::kMatchName);

}  // namespace

MotionTileEffect::MotionTileEffect(RenderLayer* owner)
    : RenderEffect(owner), mShader(makeQuadShader(kVertex, kFragment)) {}

MotionTileEffect::MotionTileEffect(const MotionTileEffect& other)
    : RenderEffect(other),
      mShader(makeQuadShader(kVertex, kFragment)),
      mDataFrames(other.mDataFrames),
      mCurrent(other.mCurrent) {}

MotionTileEffect::~MotionTileEffect() = default;

const char* MotionTileEffect::fragmentSource() {
    return kFragment;
}

const char* MotionTileEffect::vertexSource() {
    return kVertex;
}

// An inline value is one set, a data file an array of sets. The frame number indexes the stored
// list, so a set that is skipped leaves no gap and the sets after it move up by one frame.
void MotionTileEffect::load(const rapidjson::Value& entry, Config* config) {
    const EffectDataJson data(entry, config);
    const rapidjson::Value* value = data.value();
    if (!value || !value->IsArray()) return;
    DataPack pack;
    if (!data.isFile()) {
        if (readPack(*value, pack)) mDataFrames.push_back(pack);
        return;
    }
    for (const auto& element : value->GetArray()) {
        if (readPack(element, pack)) mDataFrames.push_back(pack);
    }
}

bool MotionTileEffect::isAnimated() const {
    return mDataFrames.size() > 1;
}

std::string MotionTileEffect::matchName() const {
    return kMatchName;
}

void MotionTileEffect::update(const TimeUnit& time) {
    if (owner()) expandBounds(owner()->bounds(), time.frame());
    RenderEffect::update(time);
}

// The frame's set is taken before the early returns, so an owner whose box must not change still
// draws with the right tiles. The new size is computed from mPreviousSize, the size uniforms()
// also takes as the input's.
bool MotionTileEffect::expandBounds(LayerBounds& bounds, int64_t frame) {
    if (!mDataFrames.empty()) {
        // The unsigned cast turns a negative frame into a huge index, so one comparison sends both
        // -1 and a frame past the end to the last set.
        const uint64_t index = static_cast<uint64_t>(frame);
        mCurrent = index < mDataFrames.size() ? mDataFrames[index] : mDataFrames.back();
    }
    if (owner() && (owner()->isCollapsed() || owner()->isAdjustment())) return false;
    const int32_t w0 = bounds.mPreviousSize.x(), h0 = bounds.mPreviousSize.y();
    const int32_t w = truncateToInt32(static_cast<float>(w0) * mCurrent.outputWidth);
    const int32_t h = truncateToInt32(static_cast<float>(h0) * mCurrent.outputHeight);
    if (w == w0 && h == h0) return false;
    // In 64 bits: the halving of a held size must not overflow.
    const auto half = [](int32_t grown, int32_t old) {
        return static_cast<float>((static_cast<int64_t>(grown) - old) / 2);
    };
    // A width of 1920 with an output factor of 1.5 becomes 2880, so the content moves right by
    // (2880 - 1920) / 2 = 480 to stay centred; a smaller box gives a negative shift. mOrigin
    // accumulates the shift, while mOffset holds this effect's shift alone.
    const Vec2 shift(half(w, w0), half(h, h0));
    bounds.mOrigin += shift;
    bounds.mOffset = shift;
    bounds.mSize = Vec2i(w, h);
    return true;
}

MotionTileEffect::Uniforms MotionTileEffect::uniforms(const LayerBounds& bounds) const {
    const PreviewScale scale(*this);
    Uniforms u;
    // The shader subtracts this origin from the output pixel to get content coordinates: with an
    // origin of 480, output column 480 is content column 0.
    u.origin = scale.scaleVec2(bounds.mOrigin);
    const Vec2i source = scale.scaleSize(bounds.mPreviousSize);
    const Vec2i view = scale.scaleSize(bounds.mSize);
    u.sourceSize = Vec2(static_cast<float>(source.x()), static_cast<float>(source.y()));
    u.viewPort = Vec2(static_cast<float>(view.x()), static_cast<float>(view.y()));
    u.center = scale.scaleVec2(mCurrent.tileCenter);
    const float tileWidth = std::max(mCurrent.tileWidth, kSmallestFraction);
    const float tileHeight = std::max(mCurrent.tileHeight, kSmallestFraction);
    Affine affine;
    // Maps the tile centre to the middle of the input and enlarges distances by the inverse tile
    // fraction. With a source 1000 wide, a tile fraction of 0.5 and a centre at 300, the tile
    // spans 50 to 550: x = 50 gives (50 - 300) * 2 + 500 = 0, the input's left edge, and x = 550
    // gives 1000.
    affine.setTransform(u.center, u.sourceSize / 2.0f, Vec2(1.0f / tileWidth, 1.0f / tileHeight), 0.0f);
    std::copy_n(affine.data(), 6, u.affine.begin());
    u.tileSize = Vec2(u.sourceSize.x() * tileWidth, u.sourceSize.y() * tileHeight);
    // Wraps the phase into 0 up to 2 tiles: 90 degrees gives 0.25, and -90 gives -0.25 + 2 = 1.75.
    // The range is two tiles and not one because mirrored tiles repeat only after two, and it
    // keeps the shader's c.x - offsetPhase + 2.0 from going negative.
    u.offsetPhase = std::fmod(std::fmod(mCurrent.phase / 360.0f, 2.0f) + 2.0f, 2.0f);
    u.direction = mCurrent.horizontalPhaseShift ? 1.0f : 0.0f;
    u.isMirror = mCurrent.mirrorEdges ? 1.0f : 0.0f;
    return u;
}

// Works from the bounds as update left them; without an owner there are none, and nothing is
// drawn.
void MotionTileEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (!owner() || !mQuadBuffer.bind(*mShader, input)) return;
    const Uniforms u = uniforms(owner()->bounds());
    mShader->setUniformVec2("origin", u.origin);
    mShader->setUniformVec2("sourceSize", u.sourceSize);
    mShader->setUniform1fv("affine", u.affine.data(), 6);
    mShader->setUniformVec2("center", u.center);
    mShader->setUniformVec2("viewPort", u.viewPort);
    mShader->setUniformVec2("tileSize", u.tileSize);
    mShader->setUniform1f("offsetPhase", u.offsetPhase);
    mShader->setUniform1f("direction", u.direction);
    mShader->setUniform1f("isMirror", u.isMirror);
    mQuadBuffer.drawAndUnbind(*mShader);
}

}  // namespace KYVideoEngine::Core
