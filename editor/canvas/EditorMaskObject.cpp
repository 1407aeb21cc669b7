/*
 * Edits the mask of a media clip: the controller's rectangle becomes the mask's position and
 * scale, and its turns the mask's rotation. Position and scale are part of boundingRect, while
 * rotation and the clip's own placement are in matrix. Without a mask the edits do nothing and the
 * rectangle is empty.
 */
#include "editor/canvas/EditorMaskObject.h"

#include <algorithm>
#include <cmath>

#include "editor/helper/TransformMatrix.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"

namespace KYZUVideoEngine::Cutbench {

EditorMaskObject::EditorMaskObject(ItemModel* clip)
    : EditorObject(clip), mClip(dynamic_cast<TrackItemModel*>(clip)) {
    if (auto* media = dynamic_cast<AssetTrackItemModel*>(clip)) mMask = media->maskModel();
    if (!mMask) return;
    const int width = static_cast<int>(mMask->width());
    const int height = static_cast<int>(mMask->height());
    mHandleScale = static_cast<float>(std::min(width, height)) / 500.0f;
    reload();
}

QColor EditorMaskObject::frameColor() const {
    return QColor(QStringLiteral("#FFFF00"));
}

// Caches just size and anchor; position, scale and rotation are read from the mask when needed.
void EditorMaskObject::reload() {
    if (!mMask) return;
    mBaseRect = QRectF(0, 0, mMask->width(), mMask->height());
    mAnchor = mMask->anchor();
}

QRectF EditorMaskObject::boundingRect() const {
    if (!mMask) return QRectF();
    // A 100 x 50 mask with anchor (50, 25), position (10, 0) and scale (2, 2) gives a 200 x 100
    // rectangle from (-40, -25).
    return makeTransformMatrix(mAnchor, mMask->position() + mAnchor, mMask->scale(), 0).mapRect(mBaseRect);
}

QMatrix EditorMaskObject::matrix() const {
    if (!mMask) return QMatrix();
    const QPointF centre = mMask->position() + mAnchor;
    const QMatrix turn = makeTransformMatrix(centre, centre, QPointF(1, 1), mMask->rotation());
    if (!mClip) return turn;
    const QPointF half = mClip->centerOffset();
    // The mask turns about its own centre first, then the clip's placement applies to the result.
    return turn * makeTransformMatrix(half, mClip->position() + half, mClip->scale(), mClip->rotation());
}

void EditorMaskObject::setRect(const QRectF& rect) {
    QPointF position;
    QPointF scale;
    // A rectangle that placementOf rejects leaves the mask as it was.
    if (!mMask || !placementOf(rect, mBaseRect, mAnchor, &position, &scale)) return;
    mMask->setPositionX(static_cast<float>(position.x()));
    mMask->setPositionY(static_cast<float>(position.y()));
    mMask->setScale(scale);
}

void EditorMaskObject::rotate(bool begin, float angle) {
    if (!mMask) return;
    if (begin) {
        mStartRotation = static_cast<float>(mMask->rotation());
        return;
    }
    // Built on the angle stored at the start, so repeated moves do not add up.
    const float turned = turnedRotation(mStartRotation, angle);
    if (std::isfinite(turned)) mMask->setRotation(turned);
}

int EditorMaskObject::rotation() const {
    return mMask ? mMask->rotation() : 0;
}

}  // namespace KYZUVideoEngine::Cutbench
