// The drawing half of RenderComp: the per-frame update with the lazy GL
// objects, the ping-pong textures, the layer walk with collapsed
// compositions drawn inline, the path each layer takes to the picture below
// (by rectangle, gathered with the Normal layers around it, or the full
// copy), runs of 3D layers (one depth buffer, or depth peeling), the output
// pass, the temporary destinations and the release.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <thread>

#include "Render/GL/EmptyTexture.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLVersion.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/PremultipliedOverPass.h"
#include "Render/GL/TextureReadback.h"
#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/FrameOutput.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/SourcePlanes.h"
#include "Render/Media/TextureUpload.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

constexpr int kMaxPeelPasses = 20;
constexpr int kQueryPolls = 100;

void clearColour(OpenGLSuite* gl) {
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

int maxTextureSize(OpenGLSuite* gl) {
    GLint size = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 1 << 14;
}

RenderAVLayer* avLayer(RenderLayer* layer) {
    return layer && (layer->flags() & RenderLayer::kFlagAudioVideo) ? dynamic_cast<RenderAVLayer*>(layer)
                                                                    : nullptr;
}

bool drawsSomething(RenderLayer* layer) {
    return !layer->isAdjustment() || layer->applicableEffectCount() > 0;
}

}  // namespace

// ---- textures and destinations ----

GLTexture RenderComp::currentTexture() const {
    return GLTexture(mPingPong[mCurrentIndex], false);
}

GLTexture RenderComp::backTexture() const {
    return GLTexture(mPingPong[1 - mCurrentIndex], false);
}

void RenderComp::setTextures(uint32_t front, uint32_t back) {
    if (mPingPong[mCurrentIndex] != front) mPingPong[mCurrentIndex] = front;
    if (mPingPong[1 - mCurrentIndex] != back) mPingPong[1 - mCurrentIndex] = back;
}

void RenderComp::attachToOwnDestination(uint32_t texture) {
    if (destination()) destination()->setTexture(texture, false, true);
}

void RenderComp::swapTargets(bool clearBoth, bool clearTarget) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !destination()) return;
    mCurrentIndex = 1 - mCurrentIndex;
    if (clearBoth) {
        attachToOwnDestination(mPingPong[mCurrentIndex]);
        clearColour(gl);
    }
    attachToOwnDestination(mPingPong[1 - mCurrentIndex]);
    if (clearTarget) clearColour(gl);
}

GLRenderDestination* RenderComp::acquireTempDestination() {
    GLRenderDestination* borrowed = nullptr;
    if (!mTempFree.empty()) {
        borrowed = mTempFree.front();
        mTempFree.erase(mTempFree.begin());
    } else {
        GLRenderDestination* own = destination();
        const int w = own ? own->width() : width(true);
        const int h = own ? own->height() : height(true);
        borrowed = new GLRenderDestination(w, h, -1, true, -1);
    }
    mTempInUse.push_back(borrowed);
    return borrowed;
}

void RenderComp::releaseTempDestination(GLRenderDestination* destination) {
    const auto it = std::find(mTempInUse.begin(), mTempInUse.end(), destination);
    if (it == mTempInUse.end()) return;
    mTempInUse.erase(it);
    mTempFree.push_back(destination);
}

// ---- frame ----

void RenderComp::render(GLTexture input, const TimeUnit& /*time*/) {
    // Not again inside its own frame.
    const CompWalkGuard walk(*this, CompWalk::Render);
    if (!walk) return;
    RenderPass::render(input, mCurrentTime);
}

void RenderComp::update(const TimeUnit& time) {
    for (auto it = mCameras.rbegin(); it != mCameras.rend(); ++it) {
        RenderCameraLayer* camera = *it;
        if (camera && camera->isEnabled() && camera->isActiveAt(time)) {
            mActiveCamera = camera;
            break;
        }
    }
    for (RenderLayer* layer : layers()) {
        if (!layer->isActiveAt(time)) {
            layer->release();
        } else if (!layer->isRenderable()) {
            layer->update(time);
        }
    }
    makeGLObjects();
}

bool RenderComp::makeGLObjects() {
    if (destination() && mPingPong[0] != 0 && mPingPong[1] != 0 && mDepthRenderbuffer != 0) return true;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    int w = width(true);
    int h = height(true);
    if (w <= 0 || h <= 0) {
        if (!mSizeReported) logWarn("RenderComp %s has no size to draw at (%d x %d)", mName.c_str(), w, h);
        mSizeReported = true;
        return false;
    }
    const int limit = maxTextureSize(gl);
    if (w > limit || h > limit) {
        if (!mSizeReported)
            logWarn("RenderComp %s: %d x %d is larger than the driver's %d, drawn at that", mName.c_str(), w,
                    h, limit);
        mSizeReported = true;
        w = std::min(w, limit);
        h = std::min(h, limit);
    }
    for (uint32_t& texture : mPingPong) {
        if (texture == 0) texture = createEmptyTexture(gl, w, h);
    }
    if (!destination())
        setDestination(new GLRenderDestination(w, h, static_cast<int>(mPingPong[mCurrentIndex]), false, -1));
    if (mDepthRenderbuffer == 0) {
        GLint bound = 0;
        gl->glGenRenderbuffers(1, &mDepthRenderbuffer);
        gl->glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, mDepthRenderbuffer);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(bound));
    }
    return true;
}

void RenderComp::draw(GLTexture /*input*/, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    if (!gl || !frameBuffers || !destination()) return;
    if (mGLVersionCode < 0) mGLVersionCode = glVersionCode();
    // OpenGL ES 2 has no sample queries to end the peeling with.
    if (mOITEnabled && mGLVersionCode < 3) mOITEnabled = false;
    frameBuffers->push(destination());
    RenderLayer* prepared = nullptr;
    if (drawLoneLayerDirectly(time, prepared)) return;
    // Only the target starts clear: every read of the other texture this
    // frame comes after something was written into it. The clear waits for
    // the first draw that needs it (settleTarget).
    swapTargets(false, false);
    mTargetClearPending = true;
    Run run;
    bool first = true;
    mBatchCandidate = false;
    AVSource* held = holdFirstPicture(prepared);
    drawLayers(this, run, first, time, prepared);
    drawLayerRun(run, nullptr, first, time);
    if (held) held->setPicturePassThrough(false);
    mHeldPictureLayer = nullptr;
    closeBatch(first);
    settleTarget();
    mBatchCandidate = false;
    // The finished picture becomes the current texture; the other one is
    // not cleared, as the output pass covers all of it or nothing reads it.
    mCurrentIndex = 1 - mCurrentIndex;
    if (needsOutputPass()) {
        endWithOutputPass();
        return;
    }
    attachToOwnDestination(mPingPong[mCurrentIndex]);
    frameBuffers->pop(false);
    mOutputPassRan = false;
}

bool RenderComp::endWithPlanes(AVSource& decoded, GLTexture picture) {
    SourcePlanes* planes = decoded.planes();
    // The layer shows the source's own picture, still in planes.
    const bool shown = planes && planes->isPending() && picture.id() == decoded.texture().id();
    if (shown) {
        attachToOwnDestination(mPingPong[mCurrentIndex]);
        GLFrameBufferManager* frameBuffers = frameBufferManager();
        GLRenderDestination* own = frameBuffers->pop(false);
        if (mFrameOutput->drawPlanes(planes->texture(), planes->layout(), planes->colour())) {
            mOutputPassRan = false;
            // The next frames too, while they go this way.
            decoded.setPlanesWanted(true);
            return true;
        }
        // Another size or other colour rules: these planes are never taken.
        frameBuffers->push(own);
        decoded.refusePlanes();
    }
    decoded.convertPendingPlanes();
    // Planes are worth decoding while the frames go straight out.
    decoded.setPlanesWanted(true);
    return false;
}

bool RenderComp::endWithDecoded(RenderAVLayer& lone, AVSource& decoded, const TimeUnit& time) {
    if (!decoded.heldFrame() || !lone.isRenderable() || !lone.showsInputAsIs()) return false;
    // Brought to the time as for drawing (the planes still pass through, so
    // nothing is uploaded), then asked again: only a layer that shows this
    // source's picture whole and unchanged gives the decoded frame.
    lone.update(time);
    // The layer shows the source's own texture (which keeps its name while
    // the frame waits in memory), not a picture made from it.
    const GLTexture shown = lone.inputTexture();
    if (shown.id() == 0 || shown.id() != decoded.texture().id() || !lone.showsInputAsIs()) return false;
    const std::shared_ptr<const KYPixelData> frame = decoded.heldFrame();
    if (!frame || !mFrameOutput->takeDecoded(frame)) return false;
    attachToOwnDestination(mPingPong[mCurrentIndex]);
    frameBufferManager()->pop(false);
    mOutputPassRan = false;
    return true;
}

void RenderComp::endWithFrameOutput(GLTexture picture) {
    const int w = width(true);
    const int h = height(true);
    // The composition's own picture may be given up to an output that keeps
    // it while the next frames draw, the composition drawing on into the
    // texture the output gives for it. Asked while the target is still
    // bound, so that the frame just drawn is not cut short.
    const GLRenderDestination* own = destination();
    const bool ownPicture = picture.id() != 0 && picture.id() == mPingPong[mCurrentIndex] && own &&
                            own->width() == w && own->height() == h;
    const uint32_t spare = ownPicture ? mFrameOutput->keepFrame(picture, w, h, mBackgroundColor) : 0;
    if (spare != 0) mPingPong[mCurrentIndex] = spare;
    attachToOwnDestination(mPingPong[mCurrentIndex]);
    frameBufferManager()->pop(false);
    if (spare == 0) mFrameOutput->drawFrame(picture, w, h, mBackgroundColor);
    // The output pass drew nothing: the composition's own texture is its
    // output, as without one.
    mOutputPassRan = false;
}

void RenderComp::endWithOutputPass() {
    if (mFrameOutput) {
        endWithFrameOutput(currentTexture());
        return;
    }
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    FullScreenRenderPass& pass = *mOutputPass;
    const TimeUnit now = mCurrentTime;
    if (!pass.hasExternalTarget()) {
        // Over the background into the back texture, which then holds the
        // picture.
        attachToOwnDestination(mPingPong[1 - mCurrentIndex]);
        pass.setPlainCopy(false);
        pass.render(currentTexture(), now);
        mCurrentIndex = 1 - mCurrentIndex;
        attachToOwnDestination(mPingPong[mCurrentIndex]);
        frameBuffers->pop(false);
    } else if (mDrawToTextureFirst) {
        attachToOwnDestination(mPingPong[1 - mCurrentIndex]);
        pass.setPlainCopy(false);
        pass.setUseCurrentTarget(true);
        pass.render(currentTexture(), now);
        swapTargets(false);
        attachToOwnDestination(mPingPong[mCurrentIndex]);
        frameBuffers->pop(false);
        pass.setPlainCopy(true);
        pass.setUseCurrentTarget(false);
        pass.render(currentTexture(), now);
    } else {
        attachToOwnDestination(mPingPong[mCurrentIndex]);
        frameBuffers->pop(false);
        pass.setPlainCopy(false);
        pass.render(currentTexture(), now);
    }
    mOutputPassRan = true;
}

RenderAVLayer* RenderComp::loneDrawingLayer() const {
    RenderAVLayer* lone = nullptr;
    for (RenderLayer* layer : layers()) {
        if (!layer->isEnabled() || !layer->isActive()) continue;
        if (lone) return nullptr;
        lone = avLayer(layer);
        if (!lone) return nullptr;
    }
    return lone;
}

bool RenderComp::drawLoneLayerDirectly(const TimeUnit& time, RenderLayer*& prepared) {
    // Drawing to a texture first keeps the composited picture in the
    // ping-pong texture, which this way never holds it.
    if ((mDrawToTextureFirst && !mFrameOutput) || fullCopyCompositing() || !needsOutputPass()) return false;
    RenderAVLayer* lone = loneDrawingLayer();
    if (!lone || !lone->showsInputAsIs()) return false;
    // A frame output may take the decoded frame as it is: its source keeps
    // the planes unconverted through the preparation.
    AVSource* decoded = mFrameOutput ? lone->passThroughSource() : nullptr;
    if (decoded) {
        // From the first such frame on, the decoder keeps the planes.
        decoded->setPlanesWanted(true);
        decoded->setPlanesPassThrough(true);
    }
    // The preparation may change what the layer shows (an effect's turn, a
    // mask, an animation's composition): asked again after it.
    lone->prepareFrame(time);
    prepared = lone;
    if (decoded && endWithDecoded(*lone, *decoded, time)) {
        decoded->setPlanesPassThrough(false);
        return true;
    }
    if (decoded) {
        // Not taken from memory: uploaded, its conversion still put off.
        decoded->uploadHeldFrame();
        decoded->setPlanesPassThrough(false);
    }
    const bool direct = lone->isRenderable() && lone->showsInputAsIs();
    GLTexture picture;
    if (direct) {
        lone->update(time);
        picture = lone->inputTexture();
    }
    if (decoded && direct && picture.id() != 0 && endWithPlanes(*decoded, picture)) return true;
    if (!direct || picture.id() == 0) return false;
    if (mFrameOutput) {
        endWithFrameOutput(picture);
        return true;
    }
    FullScreenRenderPass& pass = *mOutputPass;
    pass.setPlainCopy(false);
    attachToOwnDestination(mPingPong[mCurrentIndex]);
    if (pass.hasExternalTarget()) {
        frameBufferManager()->pop(false);
        pass.render(picture, mCurrentTime);
    } else {
        // The current texture holds the picture, as after the ordinary walk.
        pass.render(picture, mCurrentTime);
        frameBufferManager()->pop(false);
    }
    mOutputPassRan = true;
    return true;
}

bool RenderComp::needsOutputPass() {
    if (!mOutputPassEnabled) return false;
    if (mFrameOutput) return true;
    if (mBackgroundColor.a() > 1e-6f) {
        if (!mOutputPass) {
            mOutputPass = std::make_unique<FullScreenRenderPass>(this, false, 0, -1);
            mOutputPass->setBackgroundColor(mBackgroundColor);
        }
        return true;
    }
    return mOutputPass && (mOutputPass->isFlipped() || mOutputPass->hasExternalTarget());
}

GLTexture RenderComp::outputTexture() const {
    if (mOutputPassRan && mOutputPass && mOutputPass->hasExternalTarget()) {
        if (mDrawToTextureFirst && mOutputPass->targetTexture() == 0) return currentTexture();
        return mOutputPass->outputTexture();
    }
    if (ownDestination()) return currentTexture();
    logWarn("Comp %s cannot get the output texture! Do not reuse collapsed comp!", mName.c_str());
    return GLTexture();
}

// ---- the layer walk ----

void RenderComp::drawLayers(RenderComp* walked, Run& run, bool& first, const TimeUnit& time,
                            RenderLayer* prepared) {
    const CompWalkGuard walk(*walked, CompWalk::InlineDraw);
    if (!walk) return;
    const std::vector<RenderLayer*> layers = walked->layers();
    for (size_t index = 0; index < layers.size(); ++index) {
        RenderLayer* layer = layers[index];
        // The prepared layer was found active before its preparation, which
        // asking again would undo (a track switches back from an animation).
        if (layer != prepared) {
            if (!layer->isEnabled() || !layer->isActive()) continue;
            layer->prepareFrame(time);
        }
        if (!layer->isRenderable()) continue;
        RenderAVLayer* av = avLayer(layer);
        if (av && (layer->flags() & kFlagCompSource) && layer->isCollapsed() && !av->needsOffscreen()) {
            // Drawn inline: its 3D layers join the run being gathered.
            AVSource* source = av->source();
            RenderComp* inner = source ? source->comp() : nullptr;
            if (inner) {
                source->prepareFrame(av, av->compToLayerTime(time), false);
                drawLayers(inner, run, first, inner->currentTime());
            }
            continue;
        }
        if (!layer->is3D() || layer->isAdjustment() || (av && av->needsOffscreen())) {
            mGatheredFollows = gatheredLayerFollows(layers, index);
            drawLayerRun(run, layer, first, time);
            run.clear();
            continue;
        }
        run.push_back({layer, time});
    }
}

void RenderComp::drawLayerRun(Run& run, RenderLayer* single, bool& first, const TimeUnit& time) {
    if (!run.empty()) settleTarget();
    if (run.size() >= 2 && mOITEnabled) {
        peelRun(run, first);
    } else if (!run.empty()) {
        drawRunWithDepthBuffer(run, first);
    }
    if (single && drawsSomething(single)) drawSingle(single, first, time);
}

bool RenderComp::fullCopyCompositing() const {
    if (mFullCopyCompositing) return true;
    const RenderComp* top = root();
    return top && top != this && top->mFullCopyCompositing;
}

bool RenderComp::gatheredLayerFollows(const std::vector<RenderLayer*>& layers, size_t index) const {
    for (size_t next = index + 1; next < layers.size(); ++next) {
        RenderLayer* layer = layers[next];
        if (!layer->isEnabled() || !layer->isActive()) continue;
        // Drawn inline, its layers are not known yet: taken as none.
        const RenderAVLayer* av = avLayer(layer);
        if (av && (layer->flags() & kFlagCompSource) && layer->isCollapsed()) return false;
        return pathFor(layer) == LayerPath::Gathered;
    }
    return false;
}

RenderComp::LayerPath RenderComp::pathFor(RenderLayer* layer) const {
    RenderAVLayer* av = avLayer(layer);
    // Adjustment layers and layer styles read the whole picture below, and
    // a layer blending by GL itself draws over the target as it is.
    if (!av || fullCopyCompositing() || av->useGLBlending() || layer->isAdjustment() ||
        av->layerStyleCount() != 0)
        return LayerPath::FullCopy;
    // The plain "over" of premultiplied colour, which fixed-function
    // blending computes without reading the target.
    if (!layer->is3D() && av->blendMode() == 0 && av->matteMode() == 0) return LayerPath::Gathered;
    return LayerPath::ByRect;
}

void RenderComp::renderOnPath(RenderLayer* layer, LayerPath path, GLTexture input, const TimeUnit& time) {
    RenderAVLayer* av = avLayer(layer);
    CompositeRenderPass* pass = av ? av->compositePass() : nullptr;
    if (pass) {
        pass->setBelowMode(path == LayerPath::Gathered ? CompositeRenderPass::BelowMode::BlendOverTarget
                           : path == LayerPath::ByRect ? CompositeRenderPass::BelowMode::ReadTargetByRect
                                                       : CompositeRenderPass::BelowMode::CopyInput);
    }
    layer->render(input, time);
    if (!pass) return;
    pass->setBelowMode(CompositeRenderPass::BelowMode::CopyInput);
    if (path == LayerPath::Gathered) mBatchBounds = mBatchBounds.united(pass->lastDrawBounds());
}

void RenderComp::drawSingle(RenderLayer* layer, bool& first, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    RenderAVLayer* av = avLayer(layer);
    const LayerPath natural = pathFor(layer);
    // The first layer over the cleared target, shown as it is, is its own
    // picture there: copied rather than composited, or left where it is
    // for the next layer to read.
    if (first && !layer->is3D()) {
        if (mFrameOutput) settleTarget();
        if (mFrameOutput ? copyFirstLayer(av, time) : deferFirstLayer(av, time)) {
            mBatchCandidate = natural == LayerPath::Gathered;
            first = false;
            return;
        }
    }
    releaseHeldPicture(av);
    const GLTexture below = takeDeferredPicture(layer, natural);
    if (below.id() == 0) settleTarget();
    LayerPath path = natural;
    // A Normal layer on its own reads below by rectangle, which costs less
    // than a batch of one; a batch opens for the second in a row when a
    // third follows it, so that it holds two at least.
    if (path == LayerPath::Gathered && !mBatchOpen && (!mBatchCandidate || !mGatheredFollows || !openBatch()))
        path = LayerPath::ByRect;
    if (path != LayerPath::Gathered) closeBatch(first);
    if (path == LayerPath::FullCopy && (!av || !av->useGLBlending()))
        swapTargets(false, !overwritesTarget(av, first));
    // Off the full-copy path the picture so far stays in the bound target
    // and the other ping-pong texture is the scratch below.
    GLTexture input = first ? GLTexture() : currentTexture();
    if (below.id() != 0) input = below;
    if (path == LayerPath::Gathered) input = GLTexture();
    if (layer->is3D()) {
        destination()->attach(GLRenderDestination::Attachment::Depth,
                              static_cast<int32_t>(mDepthRenderbuffer), false);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glClearDepthf(1.0f);
        gl->glClear(GL_DEPTH_BUFFER_BIT);
        if (av) av->setLastDepthTexture(0);
        renderOnPath(layer, path, input, time);
        destination()->detach(GLRenderDestination::Attachment::Depth);
        gl->glDisable(GL_DEPTH_TEST);
    } else {
        gl->glDisable(GL_DEPTH_TEST);
        if (av) av->setLastDepthTexture(0);
        renderOnPath(layer, path, input, time);
    }
    mBatchCandidate = natural == LayerPath::Gathered;
    first = false;
}

bool RenderComp::copyFirstLayer(RenderAVLayer* layer, const TimeUnit& time) {
    // As the lone layer's road, only for frames that go to a frame output
    // (an export's): every other frame keeps each layer's own drawing.
    GLRenderDestination* own = destination();
    if (!mFrameOutput || !layer || !own || fullCopyCompositing() || mBatchOpen || !layer->showsInputAsIs())
        return false;
    if (own->width() != width(true) || own->height() != height(true)) return false;
    layer->update(time);
    if (uploadHeldPicture(layer, layer->inputTexture(), *own)) return true;
    // The held picture, if any, goes into the texture first: the texture's
    // rows then run as the picture's do.
    releaseHeldPicture(layer);
    const GLTexture picture = layer->inputTexture();
    if (picture.id() == 0) return false;
    // Rows stored from the top make the copy turn them over, which a
    // software rasteriser does as a shading pass: a decoded source lays its
    // next frames the target's way up, for a plain copy.
    if (picture.isFlipped()) {
        if (AVSource* decoded = layer->passThroughSource()) decoded->setRowsBottomUpWanted(true);
    }
    if (!mFirstLayerCopy) mFirstLayerCopy = std::make_unique<TextureReadback>();
    // The target's rows run from the bottom, as GL's do.
    return mFirstLayerCopy->copyToDrawTarget(picture.id(), own->width(), own->height(), picture.isFlipped());
}

AVSource* RenderComp::holdFirstPicture(RenderLayer* prepared) {
    mHeldPictureLayer = nullptr;
    if (!mFrameOutput || prepared || fullCopyCompositing()) return nullptr;
    for (RenderLayer* layer : layers()) {
        if (!layer->isEnabled() || !layer->isActive()) continue;
        // Only a layer that goes to drawSingle first, which copies it.
        RenderAVLayer* av = avLayer(layer);
        if (!av || layer->is3D() || ((layer->flags() & kFlagCompSource) && layer->isCollapsed()))
            return nullptr;
        if (!av->showsInputAsIs()) return nullptr;
        AVSource* decoded = av->passThroughSource();
        if (!decoded) return nullptr;
        decoded->setPicturePassThrough(true);
        mHeldPictureLayer = av;
        return decoded;
    }
    return nullptr;
}

bool RenderComp::uploadHeldPicture(RenderAVLayer* layer, GLTexture picture, GLRenderDestination& own) {
    if (!layer || layer != mHeldPictureLayer) return false;
    AVSource* decoded = layer->passThroughSource();
    const std::shared_ptr<const KYPixelData> frame = decoded ? decoded->heldFrame() : nullptr;
    // The layer shows its source's own texture, which the frame would fill:
    // the frame fills the target instead, its rows from the bottom as the
    // target's run.
    if (!frame || frame->pixelFormat() != kPixelFormatRGBA || !frame->rowsBottomUp()) return false;
    if (picture.id() == 0 || picture.id() != decoded->texture().id()) return false;
    if (frame->width() != own.width() || frame->height() != own.height()) return false;
    GLTexture target = own.texture();
    if (target.id() == 0) return false;
    int32_t width = own.width();
    int32_t height = own.height();
    uploadPixelData(frame.get(), target, &width, &height, GL_RGBA, GL_RGBA);
    // Whatever prepares the source later this frame (another layer showing
    // it) gets the frame uploaded into its texture.
    decoded->setPicturePassThrough(false);
    mHeldPictureLayer = nullptr;
    return true;
}

void RenderComp::releaseHeldPicture(RenderAVLayer* layer) {
    if (!layer || layer != mHeldPictureLayer) return;
    mHeldPictureLayer = nullptr;
    if (AVSource* decoded = layer->passThroughSource()) {
        decoded->setPicturePassThrough(false);
        decoded->uploadHeldFrame();
    }
}

bool RenderComp::deferFirstLayer(RenderAVLayer* layer, const TimeUnit& time) {
    GLRenderDestination* own = destination();
    if (!layer || !own || fullCopyCompositing() || mBatchOpen || mDeferredLayer || !layer->showsInputAsIs())
        return false;
    if (own->width() != width(true) || own->height() != height(true)) return false;
    // Updated once, when it is read or drawn.
    mDeferredLayer = layer;
    mDeferredTime = time;
    return true;
}

GLTexture RenderComp::takeDeferredPicture(RenderLayer* layer, LayerPath path) {
    RenderAVLayer* av = avLayer(layer);
    if (!mDeferredLayer || path != LayerPath::FullCopy || !av || !layer->isAdjustment() || layer->is3D() ||
        !overwritesTarget(av, false))
        return GLTexture();
    RenderAVLayer* first = mDeferredLayer;
    first->update(mDeferredTime);
    const GLTexture picture = first->inputTexture();
    // The target's rows run from the bottom; the first effect reads the
    // picture in its place.
    if (picture.id() == 0 || (picture.isFlipped() && !layer->firstEffectReadsFlippedInput())) {
        // Drawn after all, without a second update.
        settleTarget(true);
        return GLTexture();
    }
    mDeferredLayer = nullptr;
    // The target is written whole; the texture that waited for the clear
    // becomes the scratch, written before every read.
    mTargetClearPending = false;
    return picture;
}

void RenderComp::settleTarget(bool deferredUpdated) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mTargetClearPending) {
        mTargetClearPending = false;
        clearColour(gl);
    }
    RenderAVLayer* layer = mDeferredLayer;
    if (!layer) return;
    mDeferredLayer = nullptr;
    // As the first layer would have been drawn: by rectangle, over nothing.
    gl->glDisable(GL_DEPTH_TEST);
    layer->setLastDepthTexture(0);
    if (!deferredUpdated) {
        renderOnPath(layer, LayerPath::ByRect, GLTexture(), mDeferredTime);
        return;
    }
    CompositeRenderPass* pass = layer->compositePass();
    pass->setBelowMode(CompositeRenderPass::BelowMode::ReadTargetByRect);
    layer->draw(GLTexture(), mDeferredTime);
    pass->setBelowMode(CompositeRenderPass::BelowMode::CopyInput);
}

bool RenderComp::overwritesTarget(RenderAVLayer* layer, bool first) const {
    return !first && layer && layer->isAdjustment() && !layer->useGLBlending() &&
           layer->layerStyleCount() == 0;
}

void RenderComp::drawRunWithDepthBuffer(Run& run, bool& first) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    closeBatch(first);
    mBatchCandidate = false;
    destination()->attach(GLRenderDestination::Attachment::Depth, static_cast<int32_t>(mDepthRenderbuffer),
                          false);
    bool cleared = false;
    for (RunEntry& entry : run) {
        if (!drawsSomething(entry.layer)) continue;
        RenderAVLayer* av = avLayer(entry.layer);
        // 3D layers are never gathered: they read below by rectangle.
        const LayerPath path =
            pathFor(entry.layer) == LayerPath::FullCopy ? LayerPath::FullCopy : LayerPath::ByRect;
        if (path == LayerPath::FullCopy && (!av || !av->useGLBlending())) swapTargets(false);
        if (!cleared) {
            // One depth buffer for the whole run.
            gl->glEnable(GL_DEPTH_TEST);
            gl->glClearDepthf(1.0f);
            gl->glClear(GL_DEPTH_BUFFER_BIT);
            cleared = true;
        }
        if (av) av->setLastDepthTexture(0);
        renderOnPath(entry.layer, path, first ? GLTexture() : currentTexture(), entry.time);
        first = false;
    }
    destination()->detach(GLRenderDestination::Attachment::Depth);
    gl->glDisable(GL_DEPTH_TEST);
}

// ---- gathered Normal layers ----

bool RenderComp::makeBatchTarget() {
    if (mBatchTarget) return true;
    OpenGLSuite* gl = readyOpenGLSuite();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    if (!gl || !frameBuffers || !destination()) return false;
    const int w = destination()->width();
    const int h = destination()->height();
    // Premultiplied colour at 8 bits loses the colour of faint pixels when it
    // is divided out again; 16 bits keep it within a step.
    const uint32_t deep = createEmptyTexture(gl, w, h, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, GL_NEAREST);
    auto target = std::make_unique<GLRenderDestination>(w, h, static_cast<int>(deep), true, -1);
    frameBuffers->push(target.get());
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    frameBuffers->pop(false);
    if (!complete) target = std::make_unique<GLRenderDestination>(w, h, -1, true, -1);
    mBatchTarget = std::move(target);
    // Made without contents.
    mBatchStale = PixelRect{0, 0, w, h};
    return true;
}

bool RenderComp::openBatch() {
    if (mBatchOpen) return true;
    OpenGLSuite* gl = readyOpenGLSuite();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    if (!gl || !frameBuffers || !makeBatchTarget()) return false;
    frameBuffers->push(mBatchTarget.get());
    if (!mBatchStale.isEmpty()) {
        gl->glEnable(GL_SCISSOR_TEST);
        gl->glScissor(mBatchStale.x, mBatchStale.y, mBatchStale.width, mBatchStale.height);
        clearColour(gl);
        gl->glDisable(GL_SCISSOR_TEST);
    }
    mBatchStale = PixelRect();
    mBatchBounds = PixelRect();
    mBatchOpen = true;
    return true;
}

void RenderComp::closeBatch(bool& first) {
    if (!mBatchOpen) return;
    mBatchOpen = false;
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    if (frameBuffers) frameBuffers->pop(false);
    mBatchStale = mBatchBounds;
    if (mBatchBounds.isEmpty()) return;
    if (!mBatchPass) mBatchPass = std::make_unique<PremultipliedOverPass>();
    // The other ping-pong texture takes the picture below within the bounds.
    mBatchPass->draw(mBatchTarget->texture(false), first ? GLTexture() : currentTexture(), mBatchBounds);
    first = false;
}

void RenderComp::setRunFrameCache(Run& run, bool on, bool update) {
    for (RunEntry& entry : run) {
        RenderAVLayer* av = avLayer(entry.layer);
        AVSource* source = av ? av->source() : nullptr;
        if (!source || !source->comp()) continue;
        source->setFrameCache(on);
        if (update) av->update(entry.time);
    }
}

void RenderComp::peelRun(Run& run, bool& first) {
    OpenGLSuite* gl = readyOpenGLSuite();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    if (!gl || !frameBuffers) return;
    closeBatch(first);
    mBatchCandidate = false;
    // The clip planes hug the run's depth, for the precision of the peels.
    float nearest = FLT_MAX;
    float farthest = 0.0f;
    for (RunEntry& entry : run) {
        RenderAVLayer* av = avLayer(entry.layer);
        if (!av) continue;
        Vec2 range;
        av->depthRange(range, entry.time, true);
        nearest = std::min(nearest, range.x());
        farthest = std::max(farthest, range.y());
    }
    const float depth = std::max(farthest - std::max(nearest, 0.0f), 10.0f);
    const float nearPlane = std::max(nearest - 0.1f * depth, 1.0f);
    const float farPlane = nearPlane + 1.0f + 1.1f * depth;
    RenderCameraLayer* camera = activeCamera();
    if (camera) camera->setClipPlanes(nearPlane, farPlane, true);

    swapTargets(false);
    // Compositions shown inside the run render once, not once per peel.
    setRunFrameCache(run, true, true);
    preparePeelTargets(true);
    GLuint samples = 0;
    bool firstPass = true;
    int passesLeft = kMaxPeelPasses;
    int passes = 0;
    while (passesLeft != 0) {
        frameBuffers->push(mPeelDestinations[static_cast<size_t>(1 - mPeelIndex)]);
        GLTexture input;
        if (firstPass) {
            input = first ? GLTexture() : currentTexture();
            first = false;
            firstPass = false;
        } else {
            input = mPeelDestinations[static_cast<size_t>(mPeelIndex)]->texture(false);
        }
        if (input.id() != 0) {
            gl->glDisable(GL_DEPTH_TEST);
            mPeelCopyPass->render(input, TimeUnit());
        }
        gl->glEnable(GL_DEPTH_TEST);
        gl->glClearDepthf(0.0f);
        gl->glClear(GL_DEPTH_BUFFER_BIT);
        GLint activeQuery = 0;
        gl->glGetQueryiv(GL_SAMPLES_PASSED, GL_CURRENT_QUERY, &activeQuery);
        const bool withQuery = activeQuery == 0;
        if (withQuery) {
            gl->glBeginQuery(GL_SAMPLES_PASSED, mSamplesQuery);
        } else {
            logError("OIT Error");
        }
        // Each pass adds the farthest fragments not drawn yet over the last
        // result: back to front.
        for (RunEntry& entry : run) {
            if (RenderAVLayer* av = avLayer(entry.layer))
                av->setLastDepthTexture(mPeelDepthTextures[static_cast<size_t>(mPeelIndex)]);
            entry.layer->render(input, entry.time);
        }
        if (withQuery) {
            gl->glEndQuery(GL_SAMPLES_PASSED);
            for (int poll = 0; poll < kQueryPolls; ++poll) {
                GLuint available = 0;
                gl->glGetQueryObjectuiv(mSamplesQuery, GL_QUERY_RESULT_AVAILABLE, &available);
                if (available) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        frameBuffers->pop(false);
        preparePeelTargets(false);
        if (withQuery) gl->glGetQueryObjectuiv(mSamplesQuery, GL_QUERY_RESULT, &samples);
        ++passes;
        if (samples == 0) break;
        --passesLeft;
    }
    mLastPeelPasses = passes;
    setRunFrameCache(run, false, false);
    gl->glDisable(GL_DEPTH_TEST);
    mPeelCopyPass->render(mPeelDestinations[static_cast<size_t>(mPeelIndex)]->texture(false), TimeUnit());
    if (camera) camera->setClipPlanes(RenderCameraLayer::kDefaultNear, RenderCameraLayer::kDefaultFar, true);
}

void RenderComp::preparePeelTargets(bool clear) {
    OpenGLSuite* gl = readyOpenGLSuite();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    if (!gl || !frameBuffers || !destination()) return;
    const int w = destination()->width();
    const int h = destination()->height();
    if (mPeelDestinations.empty()) {
        for (int i = 0; i < 2; ++i) {
            gl->glActiveTexture(GL_TEXTURE0);
            const uint32_t depth =
                createEmptyTexture(gl, w, h, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, GL_NEAREST);
            auto* destination = new GLRenderDestination(w, h, -1, true, -1);
            frameBuffers->push(destination);
            destination->attach(GLRenderDestination::Attachment::Depth, static_cast<int32_t>(depth), true);
            frameBuffers->pop(false);
            mPeelDestinations.push_back(destination);
            mPeelDepthTextures.push_back(depth);
        }
    }
    if (!mPeelCopyPass) {
        mPeelCopyPass = std::make_unique<FullScreenRenderPass>(this, false, 0, -1);
        mPeelCopyPass->setPlainCopy(true);
    }
    if (mSamplesQuery == 0) gl->glGenQueries(1, &mSamplesQuery);
    mPeelIndex = 1 - mPeelIndex;
    if (!clear) return;
    for (GLRenderDestination* destination : mPeelDestinations) {
        frameBuffers->push(destination);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        // Past the far plane; GL clamps it to 1.
        gl->glClearDepthf(2.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frameBuffers->pop(false);
    }
}

// ---- release ----

void RenderComp::deleteGLObjects() {
    const bool any = mDepthRenderbuffer != 0 || mPingPong[0] != 0 || mPingPong[1] != 0 || destination() ||
                     !mPeelDestinations.empty() || !mTempFree.empty() || !mTempInUse.empty() ||
                     mSamplesQuery != 0 || mBatchTarget || mBatchPass || mFirstLayerCopy;
    // Nothing made, nothing to ask GL: a graph that never drew needs no context.
    OpenGLSuite* gl = any ? readyOpenGLSuite() : nullptr;
    if (gl && mDepthRenderbuffer != 0) gl->glDeleteRenderbuffers(1, &mDepthRenderbuffer);
    mDepthRenderbuffer = 0;
    for (uint32_t& texture : mPingPong) {
        if (gl && texture != 0) gl->glDeleteTextures(1, &texture);
        texture = 0;
    }
    setDestination(nullptr);
    for (GLRenderDestination* destination : mPeelDestinations) delete destination;
    mPeelDestinations.clear();
    for (uint32_t& texture : mPeelDepthTextures) {
        if (gl && texture != 0) gl->glDeleteTextures(1, &texture);
    }
    mPeelDepthTextures.clear();
    for (GLRenderDestination* destination : mTempFree) delete destination;
    for (GLRenderDestination* destination : mTempInUse) delete destination;
    mTempFree.clear();
    mTempInUse.clear();
    if (gl && mSamplesQuery != 0) gl->glDeleteQueries(1, &mSamplesQuery);
    mSamplesQuery = 0;
    mBatchTarget.reset();
    mBatchPass.reset();
    mFirstLayerCopy.reset();
    mBatchOpen = false;
    mBatchCandidate = false;
    mBatchBounds = PixelRect();
    mBatchStale = PixelRect();
    mDeferredLayer = nullptr;
    mTargetClearPending = false;
}

void RenderComp::release() {
    // A layer that shows this composition releases it through its source.
    const CompWalkGuard walk(*this, CompWalk::Release);
    if (!walk) return;
    if (mDepthRenderbuffer != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteRenderbuffers(1, &mDepthRenderbuffer);
        mDepthRenderbuffer = 0;
    }
    for (RenderLayer* layer : layers()) layer->release();
    deleteGLObjects();
    if (mActiveCamera == mDefaultCamera) mActiveCamera = nullptr;
    delete mDefaultCamera;
    mDefaultCamera = nullptr;
    if (mPeelCopyPass) mPeelCopyPass->release();
    if (mOutputPass) mOutputPass->release();
    mPeelIndex = 0;
    mOutputPassRan = false;
    mHostLayer = nullptr;
    mDirty = true;
    RenderAVLayer::release();
}

}  // namespace KYVideoEngine::Core
