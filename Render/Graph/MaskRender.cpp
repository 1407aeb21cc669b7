/*
 * Paints a layer's texture through the vector shape of the current frame. update() picks the shape
 * and sizes the stencil buffer, and draw() uses both, so update() has to come first in a frame.
 * The mask owns the shape list and the brush, while the drawable shape merely points at them.
 */
#include "Render/Graph/MaskRender.h"

#include <rapidjson/document.h>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Graph/JsonAssetFile.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Shape/Brush.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/Shape.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

MaskRender::MaskRender(RenderLayer* owner) : RenderPass(owner, true, 0, 0) {
    makeMissingParts();
}

MaskRender::MaskRender(const MaskRender& other)
    : RenderPass(other.owner(), other.isOffscreen(), 0, 0),
      mFirstFrame(other.mFirstFrame),
      mEnabled(other.mEnabled) {
    for (const Shape* path : other.mPaths) mPaths.push_back(path->clone());
    makeMissingParts();
}

// The drawable shape goes first, because it still points at the brush and at one of the paths.
MaskRender::~MaskRender() {
    delete mShape;
    delete mFillBrush;
    deletePaths();
    delete mStencil;
}

// Creates just the parts that are null, so repeated calls cost little. The brush comes before the
// drawable shape, which is handed it.
void MaskRender::makeMissingParts() {
    if (!mFillBrush) mFillBrush = Brush::imagePattern(GLTexture(), Vec2(0.0f, 0.0f), Rect(), 0.0f, 1.0f);
    if (!mShape) {
        mShape = DrawableShape::create(owner(), false);
        mShape->setAntiAlias(true);
        mShape->setFillBrush(mFillBrush);
    }
}

void MaskRender::deletePaths() {
    for (Shape* path : mPaths) delete path;
    mPaths.clear();
}

// The cast is unchecked: setOwner() accepts any pass owner, but it must be given a RenderLayer.
RenderLayer* MaskRender::owner() const {
    return static_cast<RenderLayer*>(RenderPass::owner());
}

void MaskRender::setOwner(RenderPassOwner* owner) {
    RenderPass::setOwner(owner);
    if (mShape) mShape->setOwner(owner);
}

void MaskRender::setup() {}

void MaskRender::release() {
    delete mStencil;
    mStencil = nullptr;
    RenderPass::release();
}

void MaskRender::setPaths(const std::vector<Shape*>& paths, bool take) {
    // The drawable shape lets go of its current path before that path is deleted. Until the next
    // update() picks a new one, draw() paints nothing.
    if (mShape) mShape->setShape(nullptr);
    deletePaths();
    for (Shape* path : paths) {
        // Null entries are dropped, which moves the later shapes one frame forward: from {A, null,
        // B}, B is shown at frame 1, not 2.
        if (path) mPaths.push_back(take ? path : path->clone());
    }
    mFirstFrame = 0;
}

void MaskRender::setInverted(bool inverted) {
    makeMissingParts();
    mShape->setInverted(inverted);
}

bool MaskRender::isInverted() const {
    return mShape && mShape->isInverted();
}

void MaskRender::appendShapes(const rapidjson::Value& shapes) {
    RenderLayer* layer = owner();
    RenderManager* root = layer ? layer->rootManager() : nullptr;
    const RenderSettings* settings = root ? root->renderSettings() : nullptr;
    for (const auto& element : shapes.GetArray()) {
        Shape* shape = Shape::create();
        shape->load(element);
        if (settings) settings->scaleShape(*shape);
        mPaths.push_back(shape);
    }
}

void MaskRender::load(const rapidjson::Value& value, Config* config) {
    if (value.IsArray()) {
        mFirstFrame = 0;
        appendShapes(value);
        return;
    }
    if (!value.IsString() || !config) return;
    rapidjson::Document document;
    if (!readJsonAssetFile(config->dataFilePath(value.GetString()), document) || !document.IsObject()) return;
    // Without an integer "index" the first frame keeps its earlier value.
    if (const auto* index = jsonMember(document, "index"); index && index->IsInt())
        mFirstFrame = index->GetInt();
    if (const auto* data = jsonMember(document, "data"); data && data->IsArray()) appendShapes(*data);
}

void MaskRender::sizeStencil() {
    const int w = width(true);
    const int h = height(true);
    // Returning here keeps both the buffer and the destination while the size is unchanged, so
    // neither is made anew on every update.
    if (mStencil && mStencil->matches(w, h)) return;
    delete mStencil;
    mStencil = nullptr;
    // The destination follows the new size at the next render.
    RenderPass::release();
    RenderLayer* layer = owner();
    GLFrameBufferManager* frameBuffers = layer ? layer->frameBufferManager() : nullptr;
    if (!frameBuffers) {
        logWarn("MaskRender: no framebuffer manager to take a stencil buffer from");
        return;
    }
    mStencil = frameBuffers->acquireStencilBuffer(w, h);
}

void MaskRender::update(const TimeUnit& time) {
    makeMissingParts();
    if (mPaths.empty()) {
        mShape->setShape(nullptr);
        RenderPass::update(time);
        return;
    }
    if (isOffscreen() && mLentStencil < 0) sizeStencil();
    mShape->setWidth(width(true));
    mShape->setHeight(height(true));
    const int64_t frame = time.frame();
    const int64_t first = mFirstFrame;
    const int64_t count = static_cast<int64_t>(mPaths.size());
    // With first frame 10 and three shapes, frame 5 gives shape 0, frame 11 gives shape 1 and
    // frame 20 gives shape 2. The 64-bit sums can't overflow near the limits of the 32-bit first
    // frame.
    Shape* pick = mPaths.front();
    if (frame > first)
        pick = frame < first + count ? mPaths[static_cast<size_t>(frame - first)] : mPaths.back();
    mShape->setShape(pick);
    RenderPass::update(time);
}

void MaskRender::draw(GLTexture input, const TimeUnit& time) {
    if (!mShape || !mShape->shape()) return;
    GLRenderDestination* target = isOffscreen() ? destination() : nullptr;
    const int32_t stencil =
        mLentStencil >= 0 ? mLentStencil : (mStencil ? static_cast<int32_t>(mStencil->id()) : -1);
    // The stencil is attached for this one draw and detached below, so a lent buffer does not stay
    // bound to the mask's destination. A value of -1 means there is none to attach.
    if (target && stencil >= 0) target->attach(GLRenderDestination::Attachment::Stencil, stencil, false);
    // Set again on every draw, since the input texture and the scaled size can differ from the
    // last frame's.
    mFillBrush->setImagePattern(
        input, Vec2(static_cast<float>(width(true)), static_cast<float>(height(true))), Rect(), 0.0f, 1.0f);
    mShape->render(input, time);
    if (target && stencil >= 0) target->detach(GLRenderDestination::Attachment::Stencil);
}

}  // namespace KYVideoEngine::Core
