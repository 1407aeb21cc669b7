#pragma once

#include <QPointer>

#include "editor/canvas/EditorObject.h"

namespace KYZUVideoEngine::Cutbench {

class ItemMaskModel;
class TrackItemModel;

// The mask frame of a media clip, drawn in yellow: the mask's box in the
// clip's content, scaled and turned about its anchor, placed on the canvas
// through the clip's own transform. A new rectangle becomes the mask's
// scale and position, a drag's angle its rotation, through the mask model.
// Without a mask every operation does nothing.
class EditorMaskObject : public EditorObject {
public:
    explicit EditorMaskObject(ItemModel* clip);

    QColor frameColor() const override;
    void setRect(const QRectF& rect) override;
    void rotate(bool begin, float angle) override;
    QRectF boundingRect() const override;
    // The mask's turn, then the clip's transform.
    QMatrix matrix() const override;
    bool keepsAspectRatio() const override { return true; }
    void reload() override;
    float handleScale() const override { return mHandleScale; }
    QPointF scaleFactor() const override { return QPointF(1, 1); }
    int rotation() const override;

private:
    QPointer<ItemMaskModel> mMask;
    QPointer<TrackItemModel> mClip;
    QRectF mBaseRect;
    float mHandleScale = 1.0f;
    float mStartRotation = 0.0f;
    QPointF mAnchor;
};

}  // namespace KYZUVideoEngine::Cutbench
