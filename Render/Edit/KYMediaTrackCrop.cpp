// The crop and the mask of a media track. The crop draws the material
// through its transform into a target of the crop size, which a texture
// source then shows; the mask outline is handed to the layer on the drawing
// thread, which only try-locks it so that an edit in progress delays the
// mask by a frame instead of blocking the frame.
#include <memory>
#include <vector>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYEditManagerInternal.h"
#include "Render/Edit/KYMediaTrackImpl.h"
#include "Render/Edit/KYPackage.h"
#include "Render/Edit/KYShapeConversion.h"
#include "Render/Edit/KYValueConversions.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/ZuEditRender.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Shape/Shape.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

// ---- crop ----

void KYMediaTrackImpl::setCrop(int width, int height, const KYZUAffine& affine) {
    const Affine made = toEngine(affine);
    // Unchanged values leave mCropChanged alone. Nothing is drawn here; updateCrop picks up the
    // stored values.
    if (width == mCropWidth && height == mCropHeight && made == mCropAffine) return;
    mCropWidth = width;
    mCropHeight = height;
    mCropAffine = made;
    mCropChanged = true;
}

KYZUAffine KYMediaTrackImpl::cropAffine() {
    return fromEngine(mCropAffine);
}

bool KYMediaTrackImpl::hasCrop() {
    // Tells whether a crop size is stored, not whether it alters the picture; cropInEffect answers
    // that.
    return mCropWidth != 0 && mCropHeight != 0;
}

bool KYMediaTrackImpl::cropInEffect() {
    // A crop that would reproduce the material exactly counts as no crop. For a 1920 by 1080
    // source, a 1920 by 1080 crop with the identity affine gives false, while 1080 by 1080, or the
    // same size with a shifted affine, gives true.
    if (mCropWidth <= 0 || mCropHeight <= 0 || !mMainSource) return false;
    return mCropWidth != mMainSource->width(false) || mCropHeight != mMainSource->height(false) ||
           mCropAffine != Affine();
}

void KYMediaTrackImpl::drawCrop(int width, int height) {
    RenderManager* root = renderRoot();
    GLFrameBufferManager* frameBuffers = root ? root->frameBufferManager() : nullptr;
    OpenGLSuite* gl = openGLSuite();
    if (!frameBuffers || !gl) return;
    // The viewport is in scaled target pixels, so the affine is scaled by the same render settings
    // below.
    mCropPass->setViewport(width, height);
    mCropPass->setSize(mMainSource->width(false), mMainSource->height(false));
    mCropPass->setAffine(root->renderSettings()->scaleAffine(mCropAffine));
    // Everything up to the pop draws into the crop target. The two calls must stay paired, or
    // later drawing would land in this target.
    frameBuffers->push(mCropTarget);
    // Clears to transparent, so parts of the target the material does not cover stay empty.
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    mCropPass->render(mMainSource->texture(), TimeUnit(int64_t{0}, compFps()));
    frameBuffers->pop();
}

void KYMediaTrackImpl::updateCrop(const TimeUnit& /*compTime*/) {
    if (!mPackage) return;
    RenderManager* root = renderRoot();
    if (!root) return;
    if (cropInEffect()) {
        // The target uses the scaled size, while the source is registered with the unscaled one.
        // If the settings halve sizes, a 1000 by 500 crop is drawn into 500 by 250 pixels but
        // still reports 1000 by 500.
        const int w = root->renderSettings()->scaleInt(mCropWidth);
        const int h = root->renderSettings()->scaleInt(mCropHeight);
        if (!mCropPass) mCropPass = new AEBlendPass(nullptr);
        if (!mCropTarget || mCropTarget->width() != w || mCropTarget->height() != h) {
            delete mCropTarget;
            mCropTarget = new GLRenderDestination(w, h, -1, true, -1);
            onSizeChanged();
        }
        drawCrop(w, h);
        // Compared with the unscaled crop size, because that is what the source was registered
        // with.
        if (mCropSource && mCropSource->width(false) == mCropWidth &&
            mCropSource->height(false) == mCropHeight) {
            return;
        }
        if (mCropSource) root->removeSource(mCropSource->key(), true);
        const std::string key =
            root->addTextureSource(mCropTarget->texture(), 2, mCropWidth, mCropHeight, generateUniqueId());
        mCropSource = root->findSource(key);
        return;
    }
    // A pass left over means a crop was drawn before, so the size change is reported once when the
    // crop ends and not on each later frame.
    if (mCropPass) onSizeChanged();
    delete mCropPass;
    mCropPass = nullptr;
    delete mCropTarget;
    mCropTarget = nullptr;
    if (mCropSource) {
        root->removeSource(mCropSource->key(), true);
        mCropSource = nullptr;
    }
    if (sourceKey() != mMainSource->key()) setSourceKey(mMainSource->key(), true);
}

void KYMediaTrackImpl::releaseCrop() {
    mCropWidth = 0;
    mCropHeight = 0;
    delete mCropPass;
    mCropPass = nullptr;
    delete mCropTarget;
    mCropTarget = nullptr;
    if (mCropSource) {
        // The layer lets go of the crop source before that source is removed.
        if (RenderAVLayer::source() == mCropSource) clearSource();
        if (RenderManager* root = renderRoot()) root->removeSource(mCropSource->key(), true);
        mCropSource = nullptr;
    }
}

// ---- mask ----

void KYMediaTrackImpl::setMaskShape(const KYZUShape& shape) {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    delete mMaskShape;
    // Keeps a copy, so the caller's shape may change or go away afterwards. The flag makes
    // updateMask pass the new outline on.
    mMaskShape = new KYZUShape(shape);
    mMaskShapeDirty = true;
}

KYZUShape* KYMediaTrackImpl::maskShape() {
    // The track keeps ownership. The next setMaskShape or removeMask deletes the shape this points
    // to.
    return mMaskShape;
}

void KYMediaTrackImpl::setMaskInverse(bool inverse) {
    mMaskInverse = inverse;
    // The qualified call is needed: this class's own setMaskInverted comes back to setMaskInverse,
    // so a plain call would recurse without end.
    RenderAVLayer::setMaskInverted(inverse);
}

void KYMediaTrackImpl::setMaskInverted(bool inverted) {
    setMaskInverse(inverted);
}

bool KYMediaTrackImpl::hasMask() {
    return mMaskShape != nullptr;
}

bool KYMediaTrackImpl::isMaskInverse() {
    return mMaskInverse;
}

void KYMediaTrackImpl::removeMask() {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    if (!mMaskShape) return;
    mMaskAffine = KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    delete mMaskShape;
    mMaskShape = nullptr;
    mMaskShapeDirty = true;
}

void KYMediaTrackImpl::setMaskAffine(const KYZUAffine& affine) {
    mMaskAffine = affine;
    mMaskAffineDirty = true;
}

const KYZUAffine& KYMediaTrackImpl::maskAffine() {
    return mMaskAffine;
}

void KYMediaTrackImpl::updateMask() {
    if (mMaskShapeDirty) {
        std::unique_lock<std::mutex> lock(mMaskMutex, std::try_to_lock);
        // When the lock is taken elsewhere the dirty flag stays set, so the next call tries again.
        if (lock.owns_lock()) {
            if (mMaskShape) {
                std::vector<Shape*> paths;
                // A shape that cannot be converted leaves the list empty, yet the mask is still
                // passed on with true, unlike a removed mask below.
                if (std::unique_ptr<Shape> made = toCoreShape(*mMaskShape)) paths.push_back(made.release());
                setMaskPaths(paths, true);
                setMaskInverse(mMaskInverse);
            } else {
                setMaskPaths(std::vector<Shape*>(), false);
            }
            mMaskShapeDirty = false;
        }
    }
    // An affine set while there is no mask keeps its flag and is applied once a shape exists.
    if (hasMask() && mMaskAffineDirty) {
        const KYZUAffine& m = mMaskAffine;
        setMaskTransform(Affine(m.a, m.b, m.c, m.d, m.tx, m.ty));
        mMaskAffineDirty = false;
    }
}

}  // namespace KYEdit
