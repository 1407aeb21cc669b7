/*
 * Supplies what the canvas editors share: the clip held weakly, the default frame colour, and two
 * static calculations. Subclasses turn a drag into model values with these and write nothing when
 * a result is unusable.
 */
#include "editor/canvas/EditorObject.h"

#include <cmath>
#include <limits>

#include "editor/helper/Theme.h"
#include "editor/model/ItemModel.h"

namespace KYZUVideoEngine::Cutbench {

EditorObject::EditorObject(ItemModel* model) : mModel(model) {}

ItemModel* EditorObject::model() const {
    return mModel;
}

QColor EditorObject::frameColor() const {
    return accentColor();
}

// Exactly 360 stays 360, while 350 plus 20 gives 10; the fraction is cut towards zero.
float EditorObject::turnedRotation(float start, float angle) {
    if (!std::isfinite(angle) || !std::isfinite(start)) return std::numeric_limits<float>::quiet_NaN();
    float value = angle + start;
    if (value > 360.0f) value -= 360.0f;
    return std::trunc(value);
}

bool EditorObject::placementOf(const QRectF& rect, const QRectF& base, QPointF anchor, QPointF* position,
                               QPointF* scale) {
    if (base.width() <= 0 || base.height() <= 0) return false;
    const QPointF s(rect.width() / base.width(), rect.height() / base.height());
    // Undoes the shift that scaling about the anchor causes: base width 100, anchor 50 and a
    // rectangle at 10 of width 200 give scale 2 and position 60.
    const QPointF p(rect.x() + anchor.x() * (s.x() - 1), rect.y() + anchor.y() * (s.y() - 1));
    if (!std::isfinite(s.x()) || !std::isfinite(s.y()) || !std::isfinite(p.x()) || !std::isfinite(p.y())) {
        return false;
    }
    *position = p;
    *scale = s;
    return true;
}

}  // namespace KYZUVideoEngine::Cutbench
