// The crop and the mask of a media track. The crop draws the material
// through its transform into a target of the crop size, which a texture
// source then shows; the mask outline is handed to the layer on the drawing
// thread, which only try-locks it so that an edit in progress delays the
// mask by a frame instead of blocking the frame.
#include <memory>
#include <vector>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLLimits.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Shape/Shape.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

// ---- crop ----

void KYMediaTrackImpl::setCrop(int width, int height, const KYZUAffine& affine) {
    // The conversion needs no shared state, so it is done before the lock is taken.
    const Affine made = toEngine(affine);
    std::lock_guard<std::mutex> lock(mCropMutex);
    // Setting the same crop again leaves the changed flag as it is.
    if (width == mCrop.width && height == mCrop.height && made == mCrop.affine) return;
    mCrop.width = width;
    mCrop.height = height;
    mCrop.affine = made;
    mCrop.changed = true;
}

// Returns a copy made under the lock, so that width, height and transform belong to the same
// setCrop call even if the host sets another one meanwhile.
KYMediaTrackImpl::CropSettings KYMediaTrackImpl::cropSettings() {
    std::lock_guard<std::mutex> lock(mCropMutex);
    return mCrop;
}

KYZUAffine KYMediaTrackImpl::cropAffine() {
    return fromEngine(cropSettings().affine);
}

bool KYMediaTrackImpl::hasCrop() {
    const CropSettings crop = cropSettings();
    return crop.width != 0 && crop.height != 0;
}

// Tells whether the crop alters the picture at all. For material of 1920 x 1080, a crop of 1920 x
// 1080 with the identity transform gives false and the layer shows the main source directly; the
// same size with a shifted transform, or a size of 1080 x 1080, gives true. hasCrop() answers for
// the setting alone and is true in all three cases.
bool KYMediaTrackImpl::cropInEffect(const CropSettings& crop) {
    if (crop.width <= 0 || crop.height <= 0 || !mMainSource) return false;
    return crop.width != mMainSource->width(false) || crop.height != mMainSource->height(false) ||
           crop.affine != Affine();
}

// Expects the pass, the target and the main source to exist, which updateCrop sees to before it
// calls. Width and height are the target's pixels, already scaled.
void KYMediaTrackImpl::drawCrop(const CropSettings& crop, int width, int height) {
    RenderManager* root = renderRoot();
    GLFrameBufferManager* frameBuffers = root ? root->frameBufferManager() : nullptr;
    OpenGLSuite* gl = openGLSuite();
    // Leaves before the target is pushed, so push and pop stay paired on every path.
    if (!frameBuffers || !gl) return;
    mCropPass->setViewport(width, height);
    mCropPass->setSize(mMainSource->width(false), mMainSource->height(false));
    mCropPass->setAffine(root->renderSettings()->scaleAffine(crop.affine));
    frameBuffers->push(mCropTarget);
    // Cleared to transparent, so parts of the crop that the material does not cover show what lies
    // below the track.
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    mCropPass->render(mMainSource->texture(), TimeUnit(int64_t{0}, compFps()));
    frameBuffers->pop();
}

// Brings pass, target and source in line with the frame's crop, or takes them down when the crop
// has no effect. mMainSource must be set, since the last line reads it; prepareFrame returns
// earlier without one. prepareFrame also puts the layer back on the main source first, so the
// layer is not on the crop source when that is removed here.
void KYMediaTrackImpl::updateCrop(const CropSettings& crop) {
    if (!mPackage) return;
    RenderManager* root = renderRoot();
    if (!root) return;
    // The size-bound objects follow when the frame publishes the size of
    // what the layer then shows (KYRenderTrackImpl::prepareFrame).
    if (cropInEffect(crop)) {
        // The target has the size of the render scale while the source announces the unscaled
        // crop. At half scale a crop of 1080 x 1080 is drawn into 540 x 540 pixels but still
        // counts as 1080 x 1080 in the layout.
        int w = root->renderSettings()->scaleInt(crop.width);
        int h = root->renderSettings()->scaleInt(crop.height);
        // A host's crop past the driver's largest texture is drawn at that.
        const bool held = holdTextureSize(openGLSuite(), w, h);
        if (!mCropPass) mCropPass = new AEBlendPass(nullptr);
        if (!mCropTarget || mCropTarget->width() != w || mCropTarget->height() != h) {
            if (held) {
                logWarn(
                    "KYMediaTrackImpl: a crop of %d x %d is past the driver's largest texture; drawn at %d x "
                    "%d",
                    crop.width, crop.height, w, h);
            }
            delete mCropTarget;
            mCropTarget = new GLRenderDestination(w, h, -1, true, -1);
        }
        drawCrop(crop, w, h);
        if (mCropSource && mCropSource->width(false) == crop.width &&
            mCropSource->height(false) == crop.height) {
            return;
        }
        if (mCropSource) root->removeSource(mCropSource->key(), true);
        // The source gets a new key, and prepareFrame moves the layer to it through
        // currentSource().
        const std::string key =
            root->addTextureSource(mCropTarget->texture(), 2, crop.width, crop.height, generateUniqueId());
        mCropSource = root->findSource(key);
        return;
    }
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

// Clears the crop setting along with its objects, so hasCrop() is false afterwards. The lock
// covers only the setting, not the pass, target and source.
void KYMediaTrackImpl::releaseCrop() {
    {
        std::lock_guard<std::mutex> lock(mCropMutex);
        mCrop.width = 0;
        mCrop.height = 0;
    }
    delete mCropPass;
    mCropPass = nullptr;
    delete mCropTarget;
    mCropTarget = nullptr;
    if (mCropSource) {
        // The layer has to let go of the source before the pool removes it.
        if (RenderAVLayer::source() == mCropSource) clearSource();
        if (RenderManager* root = renderRoot()) root->removeSource(mCropSource->key(), true);
        mCropSource = nullptr;
    }
}

// ---- mask ----

void KYMediaTrackImpl::setMaskShape(const KYZUShape& shape) {
    // Copied before the old shape is deleted, so a caller may pass the very object that
    // maskShape() returned. Copying outside the lock also keeps the drawing thread's try-lock from
    // failing for that long.
    auto* copy = new KYZUShape(shape);
    std::lock_guard<std::mutex> lock(mMaskMutex);
    delete mMaskShape;
    mMaskShape = copy;
    mMaskShapeDirty = true;
}

// The track keeps ownership: the next setMaskShape or removeMask deletes the object returned here.
KYZUShape* KYMediaTrackImpl::maskShape() {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    return mMaskShape;
}

void KYMediaTrackImpl::setMaskInverse(bool inverse) {
    // Handed to the layer with the next frame, on the drawing thread.
    std::lock_guard<std::mutex> lock(mMaskMutex);
    mMaskInverse = inverse;
    mMaskInverseDirty = true;
}

// The layer's own entry point takes the host's path too, so the value waits for updateMask like
// any other.
void KYMediaTrackImpl::setMaskInverted(bool inverted) {
    setMaskInverse(inverted);
}

bool KYMediaTrackImpl::hasMask() {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    return mMaskShape != nullptr;
}

bool KYMediaTrackImpl::isMaskInverse() {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    return mMaskInverse;
}

void KYMediaTrackImpl::removeMask() {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    if (!mMaskShape) return;
    mMaskAffine = KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    delete mMaskShape;
    mMaskShape = nullptr;
    // With the shape null and the flag set, the next updateMask hands the layer an empty list of
    // paths.
    mMaskShapeDirty = true;
}

void KYMediaTrackImpl::setMaskAffine(const KYZUAffine& affine) {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    mMaskAffine = affine;
    mMaskAffineDirty = true;
}

const KYZUAffine& KYMediaTrackImpl::maskAffine() {
    std::lock_guard<std::mutex> lock(mMaskMutex);
    return mMaskAffine;
}

bool KYMediaTrackImpl::updateMask() {
    // An edit in progress delays the mask by a frame rather than the frame.
    std::unique_lock<std::mutex> lock(mMaskMutex, std::try_to_lock);
    // Without the lock the answer is that of the last frame that got it, and the dirty flags stay
    // set for the next one.
    if (!lock.owns_lock()) return mMaskApplied;
    if (mMaskShapeDirty) {
        if (mMaskShape) {
            std::vector<Shape*> paths;
            // A shape that converts to nothing leaves the list empty, yet the mask counts as
            // applied; prepareFrame therefore needs its own check of mask().
            if (std::unique_ptr<Shape> made = toCoreShape(*mMaskShape)) paths.push_back(made.release());
            setMaskPaths(paths, true);
            // New paths have the inversion sent again in this same pass, even if the host did not
            // change it.
            mMaskInverseDirty = true;
        } else {
            setMaskPaths(std::vector<Shape*>(), false);
        }
        mMaskApplied = mMaskShape != nullptr;
        mMaskShapeDirty = false;
    }
    if (mMaskInverseDirty) {
        // The qualified call matters: the override in this class would lock mMaskMutex again,
        // which this thread already holds.
        RenderAVLayer::setMaskInverted(mMaskInverse);
        mMaskInverseDirty = false;
    }
    // A transform set while there is no shape keeps its flag and reaches the layer in the frame
    // that first has one.
    if (mMaskShape && mMaskAffineDirty) {
        const KYZUAffine& m = mMaskAffine;
        setMaskTransform(Affine(m.a, m.b, m.c, m.d, m.tx, m.ty));
        mMaskAffineDirty = false;
    }
    return mMaskApplied;
}

}  // namespace KYEdit
