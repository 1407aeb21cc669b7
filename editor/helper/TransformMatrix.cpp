#include "editor/helper/TransformMatrix.h"

#include <cmath>

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943;

}  // namespace

QMatrix makeTransformMatrix(QPointF anchor, QPointF position, QPointF scale, double degrees) {
    const double a = degrees * kRadiansPerDegree;
    QMatrix matrix(std::cos(a) * scale.x(), std::sin(a) * scale.x(), -std::sin(a) * scale.y(),
                   std::cos(a) * scale.y(), position.x(), position.y());
    // QMatrix::translate acts before the rest: the anchor goes to the origin first.
    matrix.translate(-anchor.x(), -anchor.y());
    return matrix;
}

float scaleFromMatrix(const QMatrix& matrix) {
    const double mean = (std::sqrt(matrix.m11() * matrix.m11() + matrix.m21() * matrix.m21()) +
                         std::sqrt(matrix.m12() * matrix.m12() + matrix.m22() * matrix.m22())) *
                        0.5;
    const float tenThousandths = static_cast<float>(mean * 10000);
    return std::round(tenThousandths) / 10000.0f;
}

}  // namespace KYZUVideoEngine::Cutbench
