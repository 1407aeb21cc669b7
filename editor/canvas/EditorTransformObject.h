#pragma once

#include <QPointer>

#include "editor/canvas/EditorObject.h"

namespace KYZUVideoEngine::Cutbench {

class TrackItemModel;

// The transform frame of a media, text or sticker clip, drawn in #9b0a0a:
// the clip's box on the canvas, scaled about its centre and turned about it
// as the clip is. A new rectangle becomes the clip's scale and position, a
// drag's angle its rotation; both go through the clip model (as key-frame
// values when the property has key frames). Without a clip every operation
// does nothing.
class EditorTransformObject : public EditorObject {
public:
    explicit EditorTransformObject(ItemModel* clip);

    QColor frameColor() const override;
    // Nothing for a clip of no size or a rectangle whose scale is not finite.
    void setRect(const QRectF& rect) override;
    // A turn whose angle is not finite is not written.
    void rotate(bool begin, float angle) override;
    QRectF boundingRect() const override;
    QMatrix matrix() const override;
    bool keepsAspectRatio() const override { return true; }
    void reload() override;
    float handleScale() const override { return mHandleScale; }
    QPointF scaleFactor() const override { return QPointF(1, 1); }
    int rotation() const override;

private:
    QPointer<TrackItemModel> mClip;
    QRectF mBaseRect;
    float mHandleScale = 1.0f;
    float mStartRotation = 0.0f;
    QPointF mAnchor;
};

}  // namespace KYZUVideoEngine::Cutbench
