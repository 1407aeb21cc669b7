/*
 * Recolours its input through a colour table that is the picture of a layer in the same
 * composition. load reads which layer, the kind of table and the intensity values, update picks
 * the frame's intensity, and draw has the table layer prepared before sampling it. The layer is
 * found again through tableLayer on each use and not stored, so no pointer to it can go stale
 * between frames. Because the table may be the owner itself, or be in the middle of its own
 * update, draw chooses the texture case by case.
 */
#include "Render/Effects/LookUpImageEffect.h"

#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/GlslNumber.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// The geometry of a table: blue levels - 1, tiles per row, the size of a
// tile and of a texel in texture coordinates.
struct TableGeometry {
    // One less than the number of tiles, so that blue 1.0 falls on the last tile: 63 for 64 tiles.
    double levels;
    double tilesPerRow;
    double tile;
    double texel;
};

// Type 1 is an 8 x 8 grid of 64-texel tiles in a 512-texel square. Any other value gets the 4 x 4
// grid of 16-texel tiles in a 64-texel square, so draw checks isKnownTableType beforehand.
TableGeometry geometryOf(int32_t tableType) {
    return tableType == 1 ? TableGeometry{63.0, 8.0, 0.125, 1.0 / 512.0}
                          : TableGeometry{15.0, 4.0, 0.25, 1.0 / 64.0};
}

bool isKnownTableType(int32_t type) {
    return type == 1 || type == 2;
}

const RenderEffectRegistrar<LookUpImageEffect> registrar(LookUpImageEffect::kMatchName);

}  // namespace

LookUpImageEffect::LookUpImageEffect(RenderLayer* owner) : RenderEffect(owner) {}

// The program is not among the copied members; draw makes one when it is missing.
LookUpImageEffect::LookUpImageEffect(const LookUpImageEffect& other)
    : RenderEffect(other),
      mIntensityTrack(other.mIntensityTrack),
      mIntensity(other.mIntensity),
      mLayerIndex(other.mLayerIndex),
      mLayerId(other.mLayerId),
      mTableType(other.mTableType) {}

LookUpImageEffect::~LookUpImageEffect() = default;

// Blue selects two neighbouring tiles, red and green the place inside them. For type 1 and blue
// 0.5, b is 31.5, so level 31 (row 3, column 7) and level 32 (row 4, column 0) are mixed half and
// half.
std::string LookUpImageEffect::fragmentSource(int32_t tableType) {
    const TableGeometry g = geometryOf(tableType);
    const std::string tiles = glslFloat(g.tilesPerRow);
    const std::string tile = glslFloat(g.tile);
    const std::string halfTexel = glslFloat(g.texel / 2.0);
    // Runs from the centre of a tile's first texel to that of its last, so linear filtering does
    // not pull in the next tile. In column 7 of type 1, red 1.0 gives x = 0.875 + 1/1024 + 63/512
    // = 1 - 1/1024.
    const std::string span = glslFloat(g.tile - g.texel);
    return "varying vec2 textureCoords;\n"
           "uniform sampler2D texture;\n"
           "uniform sampler2D lookUpTexture;\n"
           "uniform float intensity;\n"
           "uniform float flip_source;\n"
           "vec2 tileCoords(float level, vec4 c) {\n"
           "    float row = floor(level / " +
           tiles +
           ");\n"
           "    float col = level - row * " +
           tiles +
           ";\n"
           "    float x = col * " +
           tile + " + " + halfTexel + " + " + span +
           " * c.r;\n"
           "    float y = 1.0 - (row * " +
           tile + " + " + halfTexel + " + " + span +
           " * c.g);\n"
           "    return vec2(x, y * sign(flip_source) + step(flip_source, 0.0));\n"
           "}\n"
           "void main() {\n"
           "    vec4 c = texture2D(texture, textureCoords);\n"
           "    float b = c.b * " +
           glslFloat(g.levels) +
           ";\n"
           "    vec4 low = texture2D(lookUpTexture, tileCoords(floor(b), c));\n"
           "    vec4 high = texture2D(lookUpTexture, tileCoords(ceil(b), c));\n"
           "    vec4 t = mix(low, high, fract(b));\n"
           "    gl_FragColor = mix(c, vec4(t.rgb, c.a), intensity);\n"
           "}\n";
}

RenderLayer* LookUpImageEffect::tableLayer() const {
    RenderLayer* layer = owner();
    RenderComp* comp = layer ? layer->parentComp() : nullptr;
    if (!comp) return nullptr;
    // An id takes precedence, and when it finds no layer the index is not tried.
    if (!mLayerId.empty()) return comp->findLayer(mLayerId);
    if (mLayerIndex < 0) return nullptr;
    const std::vector<RenderLayer*> layers = comp->layers();
    // Also keeps the unsigned subtraction below from wrapping.
    if (static_cast<size_t>(mLayerIndex) >= layers.size()) return nullptr;
    // The index counts from the end of the list: of five layers, index 0 is element 4 and index 4
    // is element 0.
    return layers[layers.size() - 1 - static_cast<size_t>(mLayerIndex)];
}

void LookUpImageEffect::load(const rapidjson::Value& entry, Config* config) {
    if (!entry.IsObject()) return;
    const auto data = entry.FindMember("data");
    if (data == entry.MemberEnd() || !data->value.IsObject()) return;
    const rapidjson::Value& object = data->value;
    if (const auto layer = object.FindMember("layer"); layer != object.MemberEnd()) {
        // The layer may be given as a number or as a string; the id is read only when the value is
        // not an integer.
        if (!readJsonInt(layer->value, mLayerIndex)) readJsonString(layer->value, mLayerId);
    }
    if (const auto type = object.FindMember("type"); type != object.MemberEnd())
        readJsonInt(type->value, mTableType);
    EffectDataJson(object, config, "intensity").forEachNumber([this](float value) {
        mIntensityTrack.append(value);
    });
}

void LookUpImageEffect::update(const TimeUnit& time) {
    mIntensityTrack.lookup(time.frame(), mIntensity);
    RenderEffect::update(time);
}

bool LookUpImageEffect::isAnimated() const {
    // A moving table changes the result even while the intensity stands still, so both are asked.
    if (mIntensityTrack.isAnimated()) return true;
    // Not the owner (its own table) nor a layer already being asked.
    return ReferencedLayer::isAnimated(tableLayer(), owner());
}

std::string LookUpImageEffect::matchName() const {
    return kMatchName;
}

bool LookUpImageEffect::isApplicable() const {
    return isKnownTableType(mTableType) && tableLayer() != nullptr;
}

void LookUpImageEffect::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    RenderLayer* table = tableLayer();
    if (!table || !owner() || table->hasUuid(owner()->uuid())) return;
    ReferencedLayer::collectSourceFrames(table, owner(), time, requests);
}

// Another layer supplies its input texture. When the owner is its own table, an adjustment layer
// or one that is not a RenderAVLayer uses the effect's input, and the rest use their source
// texture.
GLTexture LookUpImageEffect::tablePicture(RenderLayer* table, GLTexture input) const {
    if (table != owner()) return table->inputTexture();
    if (table->isAdjustment()) return input;
    auto* av = dynamic_cast<RenderAVLayer*>(table);
    return av ? av->sourceTexture() : input;
}

void LookUpImageEffect::draw(GLTexture input, const TimeUnit& time) {
    RenderLayer* table = tableLayer();
    bool updated = false;
    if (table && (table->flags() & RenderLayer::kFlagAudioVideo) && !hasOwnSize()) {
        // Done ahead of the checks below, so it happens even when they end the draw; the flag
        // prevents a second update in the same call.
        updated = ReferencedLayer::update(table, owner(), time);
    }
    if (input.id() == 0 || !isKnownTableType(mTableType) || !table) return;
    // A table that is not active keeps the picture it last prepared.
    if (!updated && table->isActiveAt(time)) ReferencedLayer::update(table, owner(), time);
    // A table still inside its own update has no finished picture to offer, as when layers refer
    // to each other, so a blank texture takes its place.
    const GLTexture lookUp = ReferencedLayer::isUpdating(table) ? ReferencedLayer::blankTexture(owner())
                                                                : tablePicture(table, input);
    // The table type is written into the program's constants, so load has to come before the first
    // draw.
    if (!mShader) mShader = makeQuadShader(effectVertexShader("flip_previous"), fragmentSource(mTableType));
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !mQuadBuffer.bind(*mShader, input, "flip_previous")) return;
    gl->glDisable(GL_DEPTH_TEST);
    // In tileCoords a flip of 1 keeps y and a flip of -1 turns it into 1 - y.
    mShader->setUniform1f("flip_source", flipOf(lookUp));
    mShader->setTexture("lookUpTexture", GL_TEXTURE_2D, lookUp.id(), 1);
    // The intensity is a percentage: at 40, a channel of 0.5 whose table value is 1.0 becomes 0.7.
    mShader->setUniform1f("intensity", mIntensity / 100.0f);
    mQuadBuffer.drawAndUnbind(*mShader);
    // The table was bound on unit 1, so unit 0 is made active again for the code that follows.
    gl->glActiveTexture(GL_TEXTURE0);
}

}  // namespace KYVideoEngine::Core
