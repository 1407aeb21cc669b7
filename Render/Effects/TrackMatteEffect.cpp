/*
 * Scales a layer's alpha by a value taken from a second picture. The setters store a path and a
 * mode under the mutex and raise dirty flags; update copies them, remakes the source or the
 * program where needed and prepares the matte frame; draw then samples both textures. The source,
 * its key and the program belong to the render thread, so replaceSource and draw use them without
 * the lock. draw does nothing until an update has made a program.
 */
#include "Render/Effects/TrackMatteEffect.h"

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"

namespace KYVideoEngine::Core {
namespace {

// The GLSL expression that fragmentSource pastes in as the alpha factor. For a white matte with
// alpha 0.25, mode 0 gives 0.25 and mode 1 gives 0.75.
const char* matteFactor(int type) {
    switch (type) {
        case 0:
            return "luminance * matte.a";
        case 1:
            return "1.0 - luminance * matte.a";
        case 2:
            return "matte.a";
        case 3:
            return "1.0 - matte.a";
        default:
            return "1.0";
    }
}

RenderManager* currentRoot(RenderLayer* layer) {
    return layer ? layer->rootManager() : nullptr;
}

}  // namespace

// The flips must be positive or negative: 1 leaves uv.y as it is, -1 gives 1 - uv.y, while 0 would
// read the same row for every pixel.
std::string TrackMatteEffect::fragmentSource(int type) {
    return std::string(
               "varying vec2 textureCoords;\n"
               "uniform sampler2D texture;\n"
               "uniform sampler2D matteTexture;\n"
               "uniform lowp float flip_t;\n"
               "uniform lowp float flip_m;\n"
               "void main() {\n"
               "    vec2 uv = textureCoords;\n"
               "    vec4 matte = texture2D(matteTexture, vec2(uv.x, uv.y * sign(flip_m) + step(flip_m, "
               "0.0)));\n"
               "    vec4 color = texture2D(texture, vec2(uv.x, uv.y * sign(flip_t) + step(flip_t, 0.0)));\n"
               "    float luminance = dot(matte.rgb, vec3(0.299, 0.587, 0.114));\n"
               "    gl_FragColor = vec4(color.rgb, color.a * (") +
           matteFactor(type) +
           "));\n"
           "}\n";
}

TrackMatteEffect::TrackMatteEffect(RenderLayer* owner) : RenderEffect(owner) {}

TrackMatteEffect::TrackMatteEffect(RenderManager* manager, bool offscreen)
    : RenderEffect(manager, offscreen) {}

// The setters of the other effect may be running, so its mutex is held for the reads. The dirty
// flags start as true here, so the first update makes a new source and program.
TrackMatteEffect::TrackMatteEffect(const TrackMatteEffect& other) : RenderEffect(other) {
    std::lock_guard<std::mutex> lock(other.mMutex);
    mMattePath = other.mMattePath;
    mMatteType = other.mMatteType;
}

TrackMatteEffect::~TrackMatteEffect() {
    // Through the owner's root as it is now: a root that is going has
    // deleted its pool already and no longer answers as the root.
    RenderLayer* layer = owner();
    RenderManager* root = currentRoot(layer);
    if (!root || mSourceKey.empty()) return;
    // Looked up by key, not through mMatteSource, so a source the pool has already dropped is not
    // touched.
    if (AVSource* source = root->findSource(mSourceKey)) {
        // The owner keeps its own source; only this one goes.
        source->removeUser(layer);
        root->removeSource(mSourceKey, true);
    }
}

std::string TrackMatteEffect::matchName() const {
    return kMatchName;
}

void TrackMatteEffect::setMattePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mHasSource && mSourcePath == path) return;
    mMattePath = path;
    mSourceDirty = true;
}

void TrackMatteEffect::setMatteType(int type) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (type == mMatteType) return;
    mMatteType = type;
    mProgramDirty = true;
}

std::string TrackMatteEffect::mattePath() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMattePath;
}

int TrackMatteEffect::matteType() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMatteType;
}

// The old source loses its user and its pool place before the new one is added. Without an owner
// or a root the key becomes empty and there is no source, so draw falls back to the blank texture.
void TrackMatteEffect::replaceSource(const std::string& path) {
    RenderLayer* layer = owner();
    RenderManager* root = currentRoot(layer);
    if (root && !mSourceKey.empty()) {
        if (mMatteSource) mMatteSource->removeUser(layer);
        root->removeSource(mSourceKey, true);
    }
    mMatteSource = nullptr;
    mSourceKey = root ? root->addFileSource(path, generateUniqueId(), 0.0, "") : std::string();
    if (!mSourceKey.empty()) mMatteSource = root->findSource(mSourceKey);
    if (mMatteSource) mMatteSource->addUser(layer);
}

void TrackMatteEffect::update(const TimeUnit& time) {
    std::string path;
    int type = 0;
    bool sourceDirty = false;
    bool programDirty = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        path = mMattePath;
        type = mMatteType;
        // A missing source or program counts as dirty, so a source that could not be made is tried
        // again at each update.
        sourceDirty = mSourceDirty || !mMatteSource;
        programDirty = mProgramDirty || !mProgram;
        mSourceDirty = false;
        mProgramDirty = false;
    }
    if (sourceDirty) {
        replaceSource(path);
        // replaceSource ran without the lock, so the setters did not have to wait for the pool
        // work.
        std::lock_guard<std::mutex> lock(mMutex);
        mHasSource = mMatteSource != nullptr;
        mSourcePath = path;
    }
    // Both textures are mirrored in the fragment stage, each by its own flag.
    if (programDirty) mProgram = makeQuadShader(effectPlainVertexShader(), fragmentSource(type));
    RenderLayer* layer = owner();
    if (mMatteSource && layer) mMatteSource->prepareFrame(layer, layer->compToLayerTime(time), true);
    RenderEffect::update(time);
}

void TrackMatteEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (!mProgram || !mVertexBuffer.bind(*mProgram, input, "flip_t")) return;
    GLTexture matte = mMatteSource && mMatteSource->isValid() ? mMatteSource->texture() : GLTexture();
    // Covers both no valid source and a source without a texture. It must come before flipOf,
    // since the flip has to be that of the texture really bound.
    if (matte.id() == 0) matte = ReferencedLayer::blankTexture(owner());
    mProgram->setUniform1f("flip_m", flipOf(matte));
    mProgram->setTexture("matteTexture", GL_TEXTURE_2D, matte.id(), 1);
    mVertexBuffer.drawAndUnbind(*mProgram);
    readyOpenGLSuite()->glActiveTexture(GL_TEXTURE0);
}

void TrackMatteEffect::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    RenderLayer* layer = owner();
    if (!mMatteSource || !mMatteSource->isValid() || !layer) return;
    // The same time conversion as in update, so the frame requested is the one prepared.
    mMatteSource->collectFrameRequests(layer, layer->compToLayerTime(time), requests);
}

// mMatteSource and mSourceKey stay, so the next update can rebuild the program and keep the
// source.
void TrackMatteEffect::release() {
    mVertexBuffer.release();
    mProgram.reset();
    if (mMatteSource) mMatteSource->deactivate(owner());
    RenderEffect::release();
}

}  // namespace KYVideoEngine::Core
