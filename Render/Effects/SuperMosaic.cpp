/*
 * Turns JSON settings into the block sizes, thresholds and program choice of a mosaic pass, then
 * draws a textured quad with them. Loading fills one set of current values, from a positional
 * array or from named tracks; with tracks, update overwrites those values for the frame, and draw
 * derives the uniforms from them. Every method here that changes the values ends by refreshing the
 * render key, because draw picks its program by that key and not by the values. Draw ignores its
 * time argument, so update has to run first for a frame's own values to show.
 */
#include "Render/Effects/SuperMosaic.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

// Nothing below reads this object; it exists for what its constructor does with the match name
// during static initialisation.
const RenderEffectRegistrar<SuperMosaic> registrar(SuperMosaic::kMatchName);

// The inline array: 13 entries, those marked whole numbers JSON integers.
constexpr size_t kInlineEntries = 13;
// Indexed by array position. loadInline uses the flag to pick the reader, then takes the entry
// from wholes or numbers by hand, so a flag changed here without the matching assignment there
// would pick up the zero left in the other array.
constexpr bool kWholeEntry[kInlineEntries] = {true, true, false, false, true,  true, false,
                                              true, true, false, true,  false, true};

// Sizes and ratios are real dimensions: 0 or less is refused.
void setSize(int32_t& size, int32_t value) {
    if (value > 0) size = value;
}
// The test is also false for NaN, so a ratio that is not a number leaves the old one in force.
void setRatio(float& ratio, float value) {
    if (value > 0.0f) ratio = value;
}

Vec2i sizeAtScale(const RenderSettings* settings, const Vec2i& size) {
    return settings ? settings->scaleSize(size) : size;
}
int32_t intAtScale(const RenderSettings* settings, int32_t value) {
    return settings ? settings->scaleInt(value) : value;
}
Vec2 toVec2(const Vec2i& size) {
    return Vec2(static_cast<float>(size.x()), static_cast<float>(size.y()));
}

// A run of values that holds more than one entry, looked up at the frame.
bool lookupRun(const FrameTrack& track, int64_t frame, float& value) {
    // A run of one entry has already reached its field at load time and holds for all frames, so
    // it needs no lookup. When the lookup fails, value is not used and the field keeps what the
    // previous frame left.
    return track.mValues.size() > 1 && track.lookup(frame, value);
}
void applyWhole(const FrameTrack& track, int64_t frame, int32_t& field) {
    float value = 0.0f;
    if (lookupRun(track, frame, value)) field = truncateToInt32(value);
}
void applyNumber(const FrameTrack& track, int64_t frame, float& field) {
    float value = 0.0f;
    if (lookupRun(track, frame, value)) field = value;
}
void applyStep(const StepTrack& track, int64_t frame, int32_t& field) {
    int32_t value = 0;
    if (track.size() > 1 && track.lookup(frame, value)) field = value;
}

// Reads a named run into the track, scaled, and its first value into the
// field through set.
template <class Set>
void readRun(const rapidjson::Value& value, FrameTrack& track, float scale, Set set) {
    // Read into a local first, so that a value that cannot be read leaves both the track and the
    // field untouched.
    FrameTrack run;
    if (!EffectDataJson::readFrameTrack(value, run)) return;
    track.mStartFrame = run.mStartFrame;
    track.mValues.clear();
    // Scaling happens once, here, so per-frame lookups need no conversion: a percentage of 25 with
    // scale 0.01 is stored as 0.25.
    for (float v : run.mValues.entries()) track.mValues.append(v * scale);
    // The first value takes force at once, even when the run starts at a later frame. An empty run
    // replaces the old track but leaves the field alone.
    if (!track.empty()) set(track.mValues.entries().front());
}

}  // namespace

SuperMosaic::SuperMosaic(RenderLayer* owner) : RenderEffect(owner) {}

// Written out by hand because the program cache holds unique_ptr and cannot be copied; left out of
// the list, it starts empty. A new member must be added here too, or copies silently get its
// default.
SuperMosaic::SuperMosaic(const SuperMosaic& other)
    : RenderEffect(other),
      mTracksLoaded(other.mTracksLoaded),
      mShapeTypeTrack(other.mShapeTypeTrack),
      mTransitionTypeTrack(other.mTransitionTypeTrack),
      mUseAlphaTrack(other.mUseAlphaTrack),
      mSizeTrack(other.mSizeTrack),
      mRatioTrack(other.mRatioTrack),
      mSizeRandomTrack(other.mSizeRandomTrack),
      mSizeLevelTrack(other.mSizeLevelTrack),
      mSizeRandomSeedTrack(other.mSizeRandomSeedTrack),
      mDissolveTrack(other.mDissolveTrack),
      mDissolveRandomSeedTrack(other.mDissolveRandomSeedTrack),
      mTransitionProgressTrack(other.mTransitionProgressTrack),
      mFeatherTrack(other.mFeatherTrack),
      mDirectionTrack(other.mDirectionTrack),
      mParams(other.mParams),
      mRenderParam(other.mRenderParam),
      mQuadBuffer(other.mQuadBuffer) {}

// Defined here, where GLShader is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete a program.
SuperMosaic::~SuperMosaic() = default;

std::string SuperMosaic::matchName() const {
    return kMatchName;
}

bool SuperMosaic::isAnimated() const {
    return mTracksLoaded;
}

void SuperMosaic::load(const rapidjson::Value& entry, Config* config) {
    // Cleared before anything can fail, so tracks from an earlier load stop overriding the values
    // in update even if this load brings nothing.
    mTracksLoaded = false;
    const EffectDataJson data(entry, config);
    if (!data.value()) return;
    if (data.isFile()) {
        if (data.value()->IsObject()) loadTracks(*data.value());
    } else if (data.value()->IsArray()) {
        loadInline(*data.value());
    }
}

void SuperMosaic::loadInline(const rapidjson::Value& values) {
    const size_t count = values.Size();
    if (count < kInlineEntries - 1) return;
    // The shape type only comes with the use-alpha switch after it.
    const size_t first = count >= kInlineEntries ? 0 : 1;
    // With 12 entries the loop covers positions 1 to 11: position 0 is present but not read, and
    // position 12 does not exist. Entries past the thirteenth are ignored.
    const size_t last = count >= kInlineEntries ? kInlineEntries : kInlineEntries - 1;
    float numbers[kInlineEntries] = {};
    int32_t wholes[kInlineEntries] = {};
    for (size_t i = first; i < last; ++i) {
        const rapidjson::Value& v = values[static_cast<rapidjson::SizeType>(i)];
        // All entries are checked into local arrays before the first assignment, so one bad entry
        // leaves the whole set of values as it was.
        if (kWholeEntry[i] ? !readJsonInt(v, wholes[i]) : !readJsonFloat(v, numbers[i])) return;
    }
    Params& p = mParams;
    if (first == 0) p.mShapeType = wholes[0];
    setSize(p.mSize, wholes[1]);
    setRatio(p.mRatio, numbers[2]);
    p.mSizeRandom = numbers[3] / 100.0f;
    p.mSizeLevel = wholes[4];
    p.mSizeRandomSeed = wholes[5];
    p.mDissolve = numbers[6] / 100.0f;
    p.mDissolveRandomSeed = wholes[7];
    p.mTransitionType = wholes[8];
    p.mTransitionProgress = numbers[9] / 100.0f;
    p.mFeather = wholes[10];
    p.mDirection = numbers[11];
    if (last == kInlineEntries) p.mUseAlpha = wholes[12];
    updateRenderParam();
}

void SuperMosaic::loadTracks(const rapidjson::Value& tracks) {
    mTracksLoaded = true;
    Params& p = mParams;
    const auto toWhole = [](float v) { return truncateToInt32(v); };
    // Names may come in any order and unknown ones are skipped. If a name occurs twice with
    // readable runs, the later one wins.
    for (const auto& member : tracks.GetObject()) {
        const rapidjson::Value& name = member.name;
        const rapidjson::Value& value = member.value;
        if (jsonNameIs(name, "shape_type")) {
            mShapeTypeTrack.read(value, p.mShapeType);
        } else if (jsonNameIs(name, "transition_type")) {
            mTransitionTypeTrack.read(value, p.mTransitionType);
        } else if (jsonNameIs(name, "use_alpha")) {
            mUseAlphaTrack.read(value, p.mUseAlpha);
        } else if (jsonNameIs(name, "size")) {
            readRun(value, mSizeTrack, 1.0f, [&](float v) { setSize(p.mSize, toWhole(v)); });
        } else if (jsonNameIs(name, "ratio")) {
            readRun(value, mRatioTrack, 1.0f, [&](float v) { setRatio(p.mRatio, v); });
        } else if (jsonNameIs(name, "size_random")) {
            readRun(value, mSizeRandomTrack, 0.01f, [&](float v) { p.mSizeRandom = v; });
        } else if (jsonNameIs(name, "size_level")) {
            readRun(value, mSizeLevelTrack, 1.0f, [&](float v) { p.mSizeLevel = toWhole(v); });
        } else if (jsonNameIs(name, "size_random_seed")) {
            readRun(value, mSizeRandomSeedTrack, 1.0f, [&](float v) { p.mSizeRandomSeed = toWhole(v); });
        } else if (jsonNameIs(name, "dissolve")) {
            readRun(value, mDissolveTrack, 0.01f, [&](float v) { p.mDissolve = v; });
        } else if (jsonNameIs(name, "dissolve_random_seed")) {
            readRun(value, mDissolveRandomSeedTrack, 1.0f,
                    [&](float v) { p.mDissolveRandomSeed = toWhole(v); });
        } else if (jsonNameIs(name, "transition_progress")) {
            readRun(value, mTransitionProgressTrack, 0.01f, [&](float v) { p.mTransitionProgress = v; });
        } else if (jsonNameIs(name, "feather")) {
            readRun(value, mFeatherTrack, 1.0f, [&](float v) { p.mFeather = toWhole(v); });
        } else if (jsonNameIs(name, "direction")) {
            readRun(value, mDirectionTrack, 1.0f, [&](float v) { p.mDirection = v; });
        }
    }
    updateRenderParam();
}

void SuperMosaic::update(const TimeUnit& time) {
    if (mTracksLoaded) {
        const int64_t f = time.frame();
        Params& p = mParams;
        applyStep(mShapeTypeTrack, f, p.mShapeType);
        applyStep(mTransitionTypeTrack, f, p.mTransitionType);
        applyStep(mUseAlphaTrack, f, p.mUseAlpha);
        // Size and ratio pass through a local copy so that their setters can refuse a track value.
        // With 10 in force and 0 in the run, the size stays 10.
        int32_t size = p.mSize;
        applyWhole(mSizeTrack, f, size);
        setSize(p.mSize, size);
        float ratio = p.mRatio;
        applyNumber(mRatioTrack, f, ratio);
        setRatio(p.mRatio, ratio);
        applyNumber(mSizeRandomTrack, f, p.mSizeRandom);
        applyWhole(mSizeLevelTrack, f, p.mSizeLevel);
        applyWhole(mSizeRandomSeedTrack, f, p.mSizeRandomSeed);
        applyNumber(mDissolveTrack, f, p.mDissolve);
        applyWhole(mDissolveRandomSeedTrack, f, p.mDissolveRandomSeed);
        applyNumber(mTransitionProgressTrack, f, p.mTransitionProgress);
        applyWhole(mFeatherTrack, f, p.mFeather);
        applyNumber(mDirectionTrack, f, p.mDirection);
        updateRenderParam();
    }
    RenderEffect::update(time);
}

void SuperMosaic::updateRenderParam() {
    mRenderParam.mShapeType = mParams.mShapeType;
    mRenderParam.mTransitionType = mParams.mTransitionType;
    // The key takes only whether there is a feather, so widths 5 and 50 share one program. It uses
    // the unscaled width, so the preview scale never switches programs.
    mRenderParam.mFeathered = mParams.mFeather >= 1;
}

bool SuperMosaic::linearTransitionPoints(float degrees, const Vec2& size, Vec2& start, Vec4& corner) {
    // fmod keeps the sign of its argument, hence the added turn: -90 becomes 270 and -450 does
    // too. NaN passes through, fails every range test below and ends in the last branch.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const float w = size.x();
    const float h = size.y();
    // The start is the corner for the angle's quadrant, while the corner pair is one of the two
    // diagonals. Opposite quadrants share a diagonal because the shader adds unsigned distances.
    if (a >= 0.0f && a < 90.0f) {
        start.set(0.0f, 0.0f);
        corner.set(0.0f, 0.0f, w, h);
    } else if (a >= 90.0f && a < 180.0f) {
        start.set(w, 0.0f);
        corner.set(w, 0.0f, 0.0f, h);
    } else if (a >= 180.0f && a < 270.0f) {
        start.set(w, h);
        corner.set(0.0f, 0.0f, w, h);
    } else if (a >= 270.0f && a < 360.0f) {
        start.set(0.0f, h);
        corner.set(w, 0.0f, 0.0f, h);
    } else {
        return false;
    }
    return true;
}

SuperMosaic::Uniforms SuperMosaic::uniformsFor(const Params& p, const LayerBounds& bounds,
                                               const RenderSettings* settings) {
    Uniforms u;
    const Vec2 texSize = toVec2(sizeAtScale(settings, bounds.mPreviousSize));
    const Vec2 view = toVec2(sizeAtScale(settings, bounds.mSize));
    // A block of at least one pixel at any preview scale.
    const float block = static_cast<float>(std::max(intAtScale(settings, p.mSize), 1));
    const float feather = static_cast<float>(intAtScale(settings, p.mFeather));
    // The shader dissolves a block when its hash, which is never negative, is below this value. A
    // dissolve of zero is sent as -0.1, so no block can pass that test.
    u.fadePercent = std::fabs(p.mDissolve) <= 1e-6f ? -0.1f : p.mDissolve;
    u.sizeRandomSeed = static_cast<float>(p.mSizeRandomSeed);
    u.dissolveRandomSeed = static_cast<float>(p.mDissolveRandomSeed);
    u.dissolveTransitionPercent = p.mTransitionProgress;
    u.linearTransitionAngle = -p.mDirection * degToRadFactor();
    u.hasLinearPoints =
        linearTransitionPoints(-p.mDirection, view, u.linearTransitionStartPoint, u.linearTransitionCorner);
    // Half the diagonal of the view: 800 by 600 gives sqrt(400 * 400 + 300 * 300) = 500.
    u.maxSideLength = std::sqrt(view.x() * 0.5f * view.x() * 0.5f + view.y() * 0.5f * view.y() * 0.5f);
    u.sizeLevel = static_cast<float>(p.mSizeLevel);
    u.sizeRandomLimit = p.mSizeRandom;
    u.dissolveFeather = feather;
    u.useAlpha = p.mUseAlpha != 0 ? 1.0f : 0.0f;
    // Two to the power of the size level, with the exponent held in the range of normal floats.
    // Block 10, ratio 1.5 and level 2 give a normal block of 15 x 10 and a largest of 60 x 40.
    // Both keep the same proportions, which the triangle grid's shear relies on.
    const float levels = std::ldexp(1.0f, std::clamp(p.mSizeLevel, -126, 127));
    u.normalBlockSize.set(block * p.mRatio, block);
    u.maxBlockSize.set(block * p.mRatio * levels, block * levels);
    u.texSize = texSize;
    return u;
}

GLShader& SuperMosaic::programFor(const MosaicRenderParam& key) {
    for (auto& [cachedKey, program] : mProgramCache) {
        if (cachedKey == key) return *program;
    }
    // The vector owns programs through pointers, so a reference returned earlier stays valid when
    // the vector grows.
    mProgramCache.emplace_back(key, composeProgram(key));
    return *mProgramCache.back().second;
}

void SuperMosaic::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    GLShader& shader = programFor(mRenderParam);
    // A failed bind ends the draw before any uniform is sent; drawAndUnbind is only for a bind
    // that succeeded.
    if (!mQuadBuffer.bind(shader, input)) return;
    shader.setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
    const LayerBounds bounds = owner() ? owner()->bounds() : LayerBounds();
    const RenderSettings* settings = rootManager() ? rootManager()->renderSettings() : nullptr;
    setUniforms(shader, uniformsFor(mParams, bounds, settings));
    mQuadBuffer.drawAndUnbind(shader);
}

// The names must match the uniform declarations at the head of the fragment text.
void SuperMosaic::setUniforms(GLShader& shader, const Uniforms& u) {
    shader.setUniform1f("fadePercent", u.fadePercent);
    shader.setUniform1f("sizeRandomSeed", u.sizeRandomSeed);
    shader.setUniform1f("dissolveRandomSeed", u.dissolveRandomSeed);
    shader.setUniform1f("dissolveTransitionPercent", u.dissolveTransitionPercent);
    shader.setUniform1f("linearTransitionAngle", u.linearTransitionAngle);
    // Without points nothing is sent, so the program keeps the values it last had for these two.
    if (u.hasLinearPoints) {
        shader.setUniformVec2("linearTransitionStartPoint", u.linearTransitionStartPoint);
        shader.setUniformVec4("linearTransitionCorner", u.linearTransitionCorner);
    }
    shader.setUniform1f("maxSideLength", u.maxSideLength);
    shader.setUniform1f("sizeLevel", u.sizeLevel);
    shader.setUniform1f("sizeRandomLimit", u.sizeRandomLimit);
    shader.setUniform1f("dissolveFeather", u.dissolveFeather);
    shader.setUniform1f("useAlpha", u.useAlpha);
    shader.setUniformVec2("normalBlockSize", u.normalBlockSize);
    shader.setUniformVec2("maxBlockSize", u.maxBlockSize);
    shader.setUniformVec2("texSize", u.texSize);
}

}  // namespace KYVideoEngine::Core
