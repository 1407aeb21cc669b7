/*
 * Draws the two-pass Gaussian blur and its silhouette form, and registers them under several
 * effect names. Setters and load write mValues and the radius track under the mutex; update
 * resolves the frame's radius, copies the values to mDrawn and notes whether the program is out of
 * date. draw then works from mDrawn alone, without the lock: it rebuilds the program if needed,
 * blurs vertically into its own target and horizontally into the output.
 */
#include "Render/Effects/GaussianBlurEffect.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/EffectWorkingSize.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

// Templates made for other blurs (fast and box blurs included) carry the
// same data; they are drawn as this Gaussian.
const RenderEffectRegistrar<GaussianBlurEffect> kRegistrars[] = {
    RenderEffectRegistrar<GaussianBlurEffect>(GaussianBlurEffect::kMatchName),
    RenderEffectRegistrar<GaussianBlurEffect>("ADBE Gaussian Blur"),
    RenderEffectRegistrar<GaussianBlurEffect>("ADBE Gaussian Blur 2"),
    RenderEffectRegistrar<GaussianBlurEffect>("ADBE Fast Blur"),
    RenderEffectRegistrar<GaussianBlurEffect>("ADBE Box Blur2"),
};

// Clears whichever framebuffer is bound at the moment, so the caller has to bind the right one
// first. The clear colour stays set in the GL state afterwards.
void clearTarget(OpenGLSuite* gl) {
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

// Lets code that knows just SilhouetteBlur make this effect. The object comes from a plain new and
// nothing here keeps the pointer.
SilhouetteBlur* SilhouetteBlur::create(RenderManager* manager) {
    return new GaussianBlurEffect(manager, true);
}

GaussianBlurEffect::GaussianBlurEffect(RenderLayer* owner) : SilhouetteBlur(owner) {}

GaussianBlurEffect::GaussianBlurEffect(RenderManager* manager, bool offscreen)
    : SilhouetteBlur(manager, offscreen) {}

GaussianBlurEffect::GaussianBlurEffect(const GaussianBlurEffect& other) : SilhouetteBlur(other) {
    // Guards the source, whose setters may run meanwhile; the new object needs no lock of its own
    // yet.
    std::lock_guard<std::mutex> lock(other.mMutex);
    mRadiusTrack = other.mRadiusTrack;
    // The tap count comes along with the radius. At radius 2 it may be 4 (never changed) or 6
    // (reached by a change), and the copy keeps whichever it was.
    mValues = other.mValues;
    // A copied radius other than the first one's takes the count rule.
    if (mValues.radius != 2.0f) applyRadius(mValues.radius);
    // A draw that comes before the first update then already uses the copied values.
    mDrawn = mValues;
}

GaussianBlurEffect::~GaussianBlurEffect() = default;

std::string GaussianBlurEffect::matchName() const {
    return kMatchName;
}

bool GaussianBlurEffect::isAnimated() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRadiusTrack.isAnimated();
}

void GaussianBlurEffect::load(const rapidjson::Value& entry, Config* config) {
    const EffectDataJson data(entry, config);
    std::lock_guard<std::mutex> lock(mMutex);
    // The fraction is cut here, so 2.7 loads as 2, while appendRadius stores 2.7, which without
    // preview scaling is later rounded to 3.
    data.forEachNumber([this](float value) { mRadiusTrack.append(std::trunc(value)); });
}

void GaussianBlurEffect::setRadius(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    setRadiusLocked(value);
}

// Expects mMutex to be held. update already holds it when it gets here, and std::mutex is not
// recursive, so calling setRadius from there would lock it twice.
void GaussianBlurEffect::setRadiusLocked(float value) {
    RenderManager* root = rootManager();
    float scaled = root ? root->renderSettings()->scaleFloat(value) : value;
    // NaN compares unequal to everything, so without this the test below would never match and
    // each update would ask for a new program.
    if (std::isnan(scaled)) scaled = 0.0f;
    // Both sides are whole numbers, so the exact comparison holds. A scaled 2.5 rounds to 3 and
    // gets 8 taps; a later 3.2 also rounds to 3 and keeps the program.
    if (std::round(scaled) == mValues.radius) return;
    applyRadius(scaled);
    mShaderDirty = true;
}

void GaussianBlurEffect::applyRadius(float value) {
    mValues.radius = std::round(value);
    mValues.sampleRadius = gaussianSampleRadius(mValues.radius);
}

void GaussianBlurEffect::appendRadius(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    mRadiusTrack.append(value);
}

void GaussianBlurEffect::setColor(const Color& color) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (color == mValues.color) return;
    mValues.color = color;
    mShaderDirty = true;
}

float GaussianBlurEffect::radius() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.radius;
}

int32_t GaussianBlurEffect::sampleRadius() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.sampleRadius;
}

Color GaussianBlurEffect::color() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.color;
}

size_t GaussianBlurEffect::radiusCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRadiusTrack.size();
}

GaussianProgramText GaussianBlurEffect::programText(int sampleRadius, float sigma, const Color& color) {
    return gaussianProgramText(sampleRadius, sigma,
                               color.isInvalid() ? GaussianEnding::Plain : GaussianEnding::Silhouette);
}

void GaussianBlurEffect::update(const TimeUnit& time) {
    RenderEffect::update(time);
    std::lock_guard<std::mutex> lock(mMutex);
    float radius = 0.0f;
    // A track with values wins over setRadius: the frame's radius replaces whatever a setter
    // stored before.
    if (mRadiusTrack.lookup(time.frame(), radius)) setRadiusLocked(radius);
    mDrawn = mValues;
    // The flag is raised here and lowered in buildProgram, so a change survives several updates
    // without a draw in between.
    if (mShaderDirty) mRebuild = true;
    mShaderDirty = false;
}

void GaussianBlurEffect::release() {
    mShader.reset();
    mRebuild = true;
    mPassDestination.reset();
    RenderEffect::release();
}

void GaussianBlurEffect::buildProgram() {
    // The whole radius serves as sigma too. Reading mDrawn keeps taps, sigma and colour from one
    // moment even if a setter runs during the draw.
    GaussianProgramText text = programText(mDrawn.sampleRadius, mDrawn.radius, mDrawn.color);
    mShader = makeQuadShader(std::move(text.vertex), std::move(text.fragment));
    mRebuild = false;
    ++mProgramBuilds;
}

void GaussianBlurEffect::drawPass(GLTexture input, float texelX, float texelY, const Vec2i& size) {
    if (!mQuadBuffer.bind(*mShader, input)) return;
    mShader->setUniform2f("viewSize", static_cast<float>(size.x()), static_cast<float>(size.y()));
    // Divided by viewSize in the vertex stage: (0, 1) on a picture 360 high moves 1/360 of the
    // texture, one row, per step.
    mShader->setUniform2f("texelOffset", texelX, texelY);
    if (!mDrawn.color.isInvalid()) mShader->setUniformColor("color", mDrawn.color);
    mQuadBuffer.drawAndUnbind(*mShader);
}

void GaussianBlurEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mRebuild || !mShader) buildProgram();
    if (mDrawn.sampleRadius <= 0) {
        // Nothing to blur: the input (or its silhouette) as it is.
        if (!mQuadBuffer.bind(*mShader, input)) return;
        // The plain copy program declares this uniform but does not read it, so the invalid
        // default colour can't show in the picture.
        mShader->setUniformColor("color", mDrawn.color);
        mQuadBuffer.drawAndUnbind(*mShader);
        return;
    }
    RenderLayer* layer = owner();
    GLFrameBufferManager* frameBuffers = layer ? layer->frameBufferManager() : nullptr;
    const Vec2i size = effectWorkingSize(*this);
    if (!frameBuffers || size.x() <= 0 || size.y() <= 0) return;
    if (mPassDestination && mPassDestination->width() == size.x() && mPassDestination->height() == size.y()) {
        frameBuffers->push(mPassDestination.get());
    } else {
        // Drops the old target before the new one is made; a single reset(pushNew(...)) would
        // create the new one first and hold both for a moment.
        mPassDestination.reset();
        mPassDestination.reset(frameBuffers->pushNew(size.x(), size.y()));
    }
    drawPass(input, 0.0f, 1.0f, size);
    // Back to the output, which the horizontal pass fills.
    frameBuffers->pop(false);
    // Has to follow the pop: before it, the clear would wipe the vertical pass that is read next.
    clearTarget(gl);
    // The texture may be read now because its framebuffer is no longer the target; GL leaves
    // reading a texture while drawing into it undefined.
    drawPass(mPassDestination->texture(false), 1.0f, 0.0f, size);
}

}  // namespace KYVideoEngine::Core
