// Test stand-in of the canvas editors' matrix functions, computing what
// their owner gives. The preview issue deletes this file when it builds
// them.
#include "editor/view/TransformMatrix.h"

#include <cmath>

namespace KYZUVideoEngine::Cutbench {

QMatrix makeTransformMatrix(QPointF anchor, QPointF position, QPointF scale, double degrees) {
    const double a = degrees * 0.017453292519943;
    QMatrix matrix(std::cos(a) * scale.x(), std::sin(a) * scale.x(), -std::sin(a) * scale.y(),
                   std::cos(a) * scale.y(), position.x(), position.y());
    matrix.translate(-anchor.x(), -anchor.y());
    return matrix;
}

float scaleFromMatrix(const QMatrix& matrix) {
    const double sum = std::sqrt(matrix.m11() * matrix.m11() + matrix.m21() * matrix.m21()) +
                       std::sqrt(matrix.m12() * matrix.m12() + matrix.m22() * matrix.m22());
    const float v = static_cast<float>(sum * 0.5 * 10000);
    return std::round(v) / 10000.0f;
}

}  // namespace KYZUVideoEngine::Cutbench
