/*
 * Maps a clip's stored position, scale and rotation to a canvas frame and writes edits of that
 * frame back to the clip. Size and centre are cached by reload, while position, scale and rotation
 * are read from the clip at each call.
 */
#include "editor/canvas/EditorTransformObject.h"

#include <algorithm>
#include <cmath>

#include "editor/helper/TransformMatrix.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

EditorTransformObject::EditorTransformObject(ItemModel* clip)
    : EditorObject(clip), mClip(dynamic_cast<TrackItemModel*>(clip)) {
    if (!mClip) return;
    const QSize size = mClip->size();
    // Handles grow with the clip's shorter side: 1080 by 1920 gives 2.16.
    mHandleScale = static_cast<float>(std::min(size.width(), size.height())) / 500.0f;
    reload();
}

QColor EditorTransformObject::frameColor() const {
    return QColor(QStringLiteral("#9b0a0a"));
}

void EditorTransformObject::reload() {
    if (!mClip) return;
    const QSize size = mClip->size();
    mBaseRect = QRectF(0, 0, size.width(), size.height());
    mAnchor = mClip->centerOffset();
}

QRectF EditorTransformObject::boundingRect() const {
    if (!mClip) return QRectF();
    // The angle passed is 0 because matrix() adds the turn; including it here would turn the frame
    // twice.
    return makeTransformMatrix(mAnchor, mClip->position() + mAnchor, mClip->scale(), 0).mapRect(mBaseRect);
}

QMatrix EditorTransformObject::matrix() const {
    if (!mClip) return QMatrix();
    const QPointF centre = mClip->position() + mAnchor;
    return makeTransformMatrix(centre, centre, QPointF(1, 1), mClip->rotation());
}

void EditorTransformObject::setRect(const QRectF& rect) {
    QPointF position;
    QPointF scale;
    // Both outputs are computed before the first write, so a refused rectangle changes neither
    // position nor scale.
    if (!mClip || !placementOf(rect, mBaseRect, mAnchor, &position, &scale)) return;
    mClip->setPosition(position);
    mClip->setScale(scale);
}

void EditorTransformObject::rotate(bool begin, float angle) {
    if (!mClip) return;
    if (begin) {
        // Later calls add the whole dragged angle to this start, so a drag must open with begin
        // set.
        mStartRotation = mClip->rotation();
        return;
    }
    const float turned = turnedRotation(mStartRotation, angle);
    if (std::isfinite(turned)) mClip->setRotation(turned);
}

int EditorTransformObject::rotation() const {
    return mClip ? static_cast<int>(mClip->rotation()) : 0;
}

}  // namespace KYZUVideoEngine::Cutbench
