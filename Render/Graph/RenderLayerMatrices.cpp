// The local and world matrices of a layer, through its parent chain and
// transform link, in pixel and GL space.

#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Deeper parent chains than this are taken for a cycle.
constexpr size_t kMaxMatrixChain = 64;

// Maps a point (x, y, z) to (x + w/2, h/2 - y, -z), so y and z change sign. With a 1920 by 1080
// size the centre (0, 0, 0) becomes (960, 540, 0), and (0, 100, 5) becomes (960, 440, -5).
Mat4 centerToTopLeft(float width, float height) {
    return Mat4(1, 0, 0, width * 0.5f, 0, -1, 0, height * 0.5f, 0, 0, -1, 0, 0, 0, 0, 1, false);
}

}  // namespace

float RenderLayer::compWidth() const {
    // The unscaled size is used, since scaledMatrix applies the render scale later as a separate
    // step. A layer outside a composition counts as zero wide.
    return mParentComp ? static_cast<float>(mParentComp->width(false)) : 0.0f;
}

float RenderLayer::compHeight() const {
    return mParentComp ? static_cast<float>(mParentComp->height(false)) : 0.0f;
}

// The tail of each world matrix: the transform track's matrix times the layer's own stored matrix,
// so a point passes through the stored matrix first. r.frame is read only when atFrame is set;
// otherwise the current frame is taken.
Mat4 RenderLayer::localTransform(const MatrixRequest& r) {
    const int64_t frame = r.atFrame ? r.frame : currentFrame();
    if (r.space == Space::GL) {
        // Only the GL form of the track needs the composition size; the pixel form below does
        // without it.
        const float w = compWidth(), h = compHeight();
        const Mat4 track = r.withBase ? mTransform.glMatrixWithBaseAt(frame, w, h, r.flat)
                                      : mTransform.glMatrixAt(frame, w, h, r.flat);
        return track * mGLLocalMatrix;
    }
    const Mat4 track =
        r.withBase ? mTransform.matrixWithBaseAt(frame, r.flat) : mTransform.matrixAt(frame, r.flat);
    return track * mPixelLocalMatrix;
}

// Walks from the innermost link outwards. The links are locals of the worldTransform calls still
// running, so the list holds just the layers between the one first asked and this one.
bool RenderLayer::MatrixChain::contains(const RenderLayer* other) const {
    for (const MatrixChain* link = this; link; link = link->outer) {
        if (link->layer == other) return true;
    }
    return false;
}

// Picks the next layer up for worldTransform, or null where the walk ends. A parent always wins
// over the link.
RenderLayer* RenderLayer::matrixParent(bool currentFrameForm, const MatrixChain& chain) {
    RenderLayer* next = parentLayer();
    // The link counts only at the current frame and only without a parent.
    if (!next && currentFrameForm) next = linkedLayer();
    if (!next) return nullptr;
    // The chain already counts this layer, so at most 64 layers are multiplied. For A under B
    // under A, the walk from A reaches B, finds A in the chain and stops, which gives local(B) *
    // local(A).
    if (chain.length >= kMaxMatrixChain || chain.contains(next)) {
        // Matrices are asked for again and again while drawing, so the flag limits the warning to
        // one for this layer.
        if (!mCycleReported) {
            logWarn(
                "RenderLayer %s: its parent or link chain loops back through layer %s; the chain is cut "
                "there",
                mUuid.c_str(), next->mUuid.c_str());
            mCycleReported = true;
        }
        return nullptr;
    }
    return next;
}

// Multiplies the local matrices from the topmost ancestor down to this layer by recursion; outer
// is the chain of the calls below, null for the layer first asked.
Mat4 RenderLayer::worldTransform(const MatrixRequest& r, const MatrixChain* outer) {
    if (mCameraMarker && r.space == Space::GL) {
        // A camera's GL world matrix is its view: the pixel world matrix
        // taken to centred coordinates with the y axis turned.
        MatrixRequest pixel = r;
        // With the space changed to pixel, the inner call skips this branch and takes the ordinary
        // path, so the recursion ends. It gets the same outer because that call adds this layer to
        // the chain itself.
        pixel.space = Space::Pixel;
        const float w = compWidth(), h = compHeight();
        Mat4 g = Mat4::topLeftToCenter(w, h) * worldTransform(pixel, outer) * centerToTopLeft(w, h);
        g[4] = -g[4];
        g[5] = -g[5];
        g[6] = -g[6];
        Mat4 shift;
        shift.setToTranslation(-w * 0.5f, -h * 0.5f, 0.0f);
        Mat4 mirror;
        mirror.setToScale(1.0f, -1.0f, 1.0f);
        // Read from the right: a point is first mirrored in y, then shifted by half the size, then
        // taken through g. At 1920 by 1080, (960, -540, 0) becomes (960, 540, 0) and then the
        // origin before g applies.
        return g * shift * mirror;
    }
    const Mat4 local = localTransform(r);
    // Lives on this call's stack and is pointed to by the parent's call, so it must not be kept
    // past the return.
    const MatrixChain chain{this, outer, outer ? outer->length + 1 : 1};
    RenderLayer* up = matrixParent(!r.atFrame, chain);
    Mat4 result = local;
    if (up) {
        // Space and frame carry over to the parent. The base variant is dropped, since it concerns
        // only the layer asked, while flat, once set, stays set for every layer further up.
        MatrixRequest parent = r;
        parent.withBase = false;
        // A 2D layer under a 3D one sees it flattened.
        parent.flat = r.flat || (up->is3D() && !is3D());
        result = up->worldTransform(parent, &chain) * local;
    }
    return result;
}

Mat4 RenderLayer::worldTransform(const MatrixRequest& r) {
    return worldTransform(r, nullptr);
}

// The braces fill MatrixRequest in the order space, atFrame, frame, withBase, flat; the wrappers
// below differ only in these values.
Mat4 RenderLayer::glLocalTransformAt(int64_t frame, bool withBase) {
    return localTransform({Space::GL, true, frame, withBase, false});
}

Mat4 RenderLayer::glLocalTransform2DAt(int64_t frame, bool withBase) {
    return localTransform({Space::GL, true, frame, withBase, true});
}

// With atFrame false the 0 is not read. This form also follows the link, so it can differ from
// glWorldTransformAt called with the current frame.
Mat4 RenderLayer::glWorldTransform(bool withBase) {
    return worldTransform(MatrixRequest{Space::GL, false, 0, withBase, false});
}

Mat4 RenderLayer::glWorldTransform2D(bool withBase) {
    return worldTransform(MatrixRequest{Space::GL, false, 0, withBase, true});
}

Mat4 RenderLayer::glWorldTransformAt(int64_t frame, bool withBase) {
    return worldTransform(MatrixRequest{Space::GL, true, frame, withBase, false});
}

Mat4 RenderLayer::glWorldTransform2DAt(int64_t frame, bool withBase) {
    return worldTransform(MatrixRequest{Space::GL, true, frame, withBase, true});
}

Mat4 RenderLayer::pixelLocalTransformAt(int64_t frame, bool withBase) {
    return localTransform({Space::Pixel, true, frame, withBase, false});
}

Mat4 RenderLayer::pixelLocalTransform2DAt(int64_t frame, bool withBase) {
    return localTransform({Space::Pixel, true, frame, withBase, true});
}

Mat4 RenderLayer::pixelWorldTransform(bool withBase) {
    return worldTransform(MatrixRequest{Space::Pixel, false, 0, withBase, false});
}

Mat4 RenderLayer::pixelWorldTransform2D(bool withBase) {
    return worldTransform(MatrixRequest{Space::Pixel, false, 0, withBase, true});
}

Mat4 RenderLayer::pixelWorldTransformAt(int64_t frame, bool withBase) {
    return worldTransform(MatrixRequest{Space::Pixel, true, frame, withBase, false});
}

Mat4 RenderLayer::pixelWorldTransform2DAt(int64_t frame, bool withBase) {
    return worldTransform(MatrixRequest{Space::Pixel, true, frame, withBase, true});
}

// Without a root or render settings the matrix comes back unchanged, so asking for a scaled matrix
// is then the same as asking for a plain one.
Mat4 RenderLayer::scaledMatrix(const Mat4& m, bool pixelSpace) {
    RenderManager* manager = root();
    const RenderSettings* settings = manager ? manager->renderSettings() : nullptr;
    return settings ? settings->scaleMatrix(m, compWidth(), compHeight(), pixelSpace) : m;
}

Mat4 RenderLayer::localMatrixAt(int64_t frame, bool scaled) {
    const Mat4 m = glLocalTransformAt(frame, true);
    return scaled ? scaledMatrix(m, false) : m;
}

Mat4 RenderLayer::worldMatrix(bool scaled) {
    const Mat4 m = glWorldTransform(true);
    return scaled ? scaledMatrix(m, false) : m;
}

Mat4 RenderLayer::worldMatrixAt(int64_t frame, bool scaled) {
    const Mat4 m = glWorldTransformAt(frame, true);
    return scaled ? scaledMatrix(m, false) : m;
}

Mat4 RenderLayer::pixelLocalMatrixAt(int64_t frame, bool scaled) {
    const Mat4 m = pixelLocalTransformAt(frame, true);
    return scaled ? scaledMatrix(m, true) : m;
}

Mat4 RenderLayer::pixelLocalMatrix2DAt(int64_t frame, bool scaled) {
    const Mat4 m = pixelLocalTransform2DAt(frame, true);
    return scaled ? scaledMatrix(m, true) : m;
}

Mat4 RenderLayer::pixelWorldMatrix(bool scaled) {
    const Mat4 m = pixelWorldTransform(true);
    return scaled ? scaledMatrix(m, true) : m;
}

Mat4 RenderLayer::pixelWorldMatrixAt(int64_t frame, bool scaled) {
    const Mat4 m = pixelWorldTransformAt(frame, true);
    return scaled ? scaledMatrix(m, true) : m;
}

Mat4 RenderLayer::pixelWorldMatrix2DAt(int64_t frame, bool scaled) {
    const Mat4 m = pixelWorldTransform2DAt(frame, true);
    return scaled ? scaledMatrix(m, true) : m;
}

// Uses the unscaled matrix for a given frame, so a link has no part in it. For a space that is
// neither of the two, the point is returned as it is.
Vec3 RenderLayer::layerPointToComp(const Vec3& point, int32_t space, int64_t frame) {
    if (space == kPixelSpace) return pixelWorldMatrixAt(frame, false).transformPoint(point);
    if (space == kGLSpace) return worldMatrixAt(frame, false).transformPoint(point);
    return point;
}

Vec3 RenderLayer::compPointToLayer(const Vec3& point, int32_t space, int64_t frame) {
    Mat4 m;
    if (space == kPixelSpace) {
        m = pixelWorldMatrixAt(frame, false);
    } else if (space == kGLSpace) {
        m = worldMatrixAt(frame, false);
    } else {
        return point;
    }
    Mat4 inverse;
    // A layer scaled to zero on one axis has no inverse; the identity then hands the point back
    // unchanged.
    if (!Mat4::invert(m, inverse)) inverse.setIdentity();
    return inverse.transformPoint(point);
}

}  // namespace KYVideoEngine::Core
