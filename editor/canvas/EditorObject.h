#pragma once

#include <QColor>
#include <QMatrix>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

namespace KYZUVideoEngine::Cutbench {

class ItemModel;

// What the canvas controller edits, whatever it is: an unrotated frame
// rectangle in the object's own coordinates, the matrix that places and
// turns it on the canvas, its colour, and how a new rectangle or a turn is
// written back to the clip model. The canvas view owns it; it does not own
// the clip, which it watches: a clip deleted while its editor shows (a
// timeline taken down before the canvas) leaves the editor without one.
// GUI thread only.
class EditorObject : public QObject {
public:
    explicit EditorObject(ItemModel* model);

    // Null once the clip is gone.
    ItemModel* model() const;

    virtual QColor frameColor() const;
    // The frame the controller gives back: the scaled box.
    virtual void setRect(const QRectF& rect) = 0;
    // begin stores the present turn; then the angle dragged is added to it.
    virtual void rotate(bool begin, float angle) = 0;
    virtual bool isEditable() const { return true; }
    virtual QRectF boundingRect() const = 0;
    virtual QMatrix matrix() const = 0;
    virtual bool keepsAspectRatio() const = 0;
    virtual void reload() = 0;
    virtual float handleScale() const = 0;
    // What a move is divided by.
    virtual QPointF scaleFactor() const = 0;
    // Whole degrees.
    virtual int rotation() const = 0;
    virtual void finishEdit() {}

    // The turn after a drag: the start plus the angle, less 360 once above
    // 360, in whole degrees (negative turns stay as they are); NaN for an
    // angle that is not finite.
    static float turnedRotation(float start, float angle);
    // The scale a rectangle stands for over the base box, and where that
    // puts the box's top-left corner so that the anchored box fills the
    // rectangle; false when the base box has no size or the result is not
    // finite.
    static bool placementOf(const QRectF& rect, const QRectF& base, QPointF anchor, QPointF* position,
                            QPointF* scale);

private:
    QPointer<ItemModel> mModel;
};

}  // namespace KYZUVideoEngine::Cutbench
