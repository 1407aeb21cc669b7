/*
 * Does the arithmetic for fitting sizes, measuring angles and distances, and taking matrices
 * apart, on plain values without shared state. decomposeMatrix first tries quotients of the matrix
 * entries and turns to decomposeByRows when these give no positive squares. Both bring angles to
 * whole degrees through truncatedDegrees, so their results round the same way.
 */
#include "editor/helper/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QScrollBar>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr double kHandlePi = 3.1415926;
constexpr double kRadiansPerDegree = 0.017453292519943;

double distance(const QPoint& a, const QPoint& b) {
    // Widening comes before the subtraction, since 1500000000 - (-1500000000) does not fit an int.
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

// Truncation toward zero of a finite value, held inside the int range.
int truncated(double value) {
    // Converting a double outside the int range is undefined, so both bounds are tested before the
    // cast. NaN would pass both tests, which is why callers must rule it out.
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int truncatedDegrees(double radians) {
    // The constant lies slightly below pi/180, so a quarter turn comes out just above 90 and
    // truncates to 90, not 89.
    return truncated(radians / kRadiansPerDegree);
}

bool finite(const QMatrix& m) {
    return std::isfinite(m.m11()) && std::isfinite(m.m12()) && std::isfinite(m.m21()) &&
           std::isfinite(m.m22()) && std::isfinite(m.dx()) && std::isfinite(m.dy());
}

// Where the quotients of the regular reading are undefined: the scales are
// the lengths of the rows and the angle is that of the first row, which is
// what the regular reading gives for every matrix it can read.
MatrixDecomposition decomposeByRows(const QMatrix& m) {
    MatrixDecomposition result;
    result.scale = QPointF(static_cast<float>(std::hypot(m.m11(), m.m12())),
                           static_cast<float>(std::hypot(m.m21(), m.m22())));
    int degrees = truncatedDegrees(std::atan2(m.m12(), m.m11()));
    // atan2 gives -180 to 180 degrees; a first row pointing to -90 becomes 270.
    if (degrees < 0) degrees += 360;
    result.rotation = degrees % 360;
    return result;
}

}  // namespace

float fitScale(const QSize& size, const QSize& box) {
    // For 400x300 in a 200x200 box the quotients are 0.5 and about 0.667: this takes 0.5,
    // coverScale the other. Converting to float first avoids integer division.
    return std::min(float(box.width()) / float(size.width()), float(box.height()) / float(size.height()));
}

float coverScale(const QSize& size, const QSize& box) {
    return std::max(float(box.width()) / float(size.width()), float(box.height()) / float(size.height()));
}

double angleAtPoint(const QPoint& vertex, const QPoint& from, const QPoint& to) {
    const double h = distance(from, vertex);
    const double w = distance(to, vertex);
    // The law of cosines below divides by both lengths.
    if (h == 0.0 || w == 0.0) return 0.0;
    const double d = distance(to, from);
    // Rounding can push the cosine of points on one line just past +-1.
    const double cosine = std::clamp((h * h + w * w - d * d) / (2 * h * w), -1.0, 1.0);
    const double a = std::acos(cosine) * 180 / kHandlePi;
    // The cross product tells the side, which acos cannot. With the vertex at (0,0) and from at
    // (1,0), to at (0,1) gives c = 1 and about 90, while (0,-1) gives c = -1 and about 270.
    const qint64 c = (qint64(from.x()) - vertex.x()) * (qint64(to.y()) - vertex.y()) -
                     (qint64(from.y()) - vertex.y()) * (qint64(to.x()) - vertex.x());
    return c < 0 ? 360 - a : a;
}

float pointDistance(const QPoint& a, const QPoint& b) {
    const float dx = float(a.x()) - float(b.x());
    const float dy = float(a.y()) - float(b.y());
    return std::sqrt(dx * dx + dy * dy);
}

MatrixDecomposition decomposeMatrix(const QMatrix& m) {
    if (!finite(m)) return {};
    MatrixDecomposition result;
    const double det = m.m11() * m.m22() - m.m12() * m.m21();
    // These are the squared scales. Scales 2 and 3 without a turn have det 6, giving 6*2/3 = 4 and
    // 6/2*3 = 9. The -1 stands for a zero divisor and selects the row reading.
    const double xRadicand = m.m22() == 0.0 ? -1.0 : det * m.m11() / m.m22();
    const double yRadicand = m.m11() == 0.0 ? -1.0 : det / m.m11() * m.m22();
    if (xRadicand > 0.0 && yRadicand > 0.0) {
        const float scaleX = static_cast<float>(std::sqrt(xRadicand));
        const float scaleY = static_cast<float>(std::sqrt(yRadicand));
        result.scale = QPointF(scaleX, scaleY);
        const int a = truncatedDegrees(std::acos(std::clamp(m.m11() / scaleX, -1.0, 1.0)));
        const int b = truncatedDegrees(std::asin(std::clamp(-m.m21() / scaleY, -1.0, 1.0)));
        const int c = truncatedDegrees(std::atan(-m.m21() / m.m22()));
        // acos cannot tell a turn from its mirror below 180, so the signs of b and c pick the
        // quadrant. At 210 degrees a, b, c are about 150, -30, 30 and 180 - b gives 210; at 300
        // they are 60, -60, -60 and 360 - a gives 300.
        if (b < 0 && c > 0) {
            result.rotation = 180 - b;
        } else if (b < 0 && c < 0) {
            result.rotation = 360 - a;
        } else {
            result.rotation = a;
        }
    } else {
        result = decomposeByRows(m);
    }
    result.translation = QPoint(truncated(m.dx()), truncated(m.dy()));
    return result;
}

float roundToDecimals(float value, int decimals) {
    return QString::number(double(value), 'f', decimals).toFloat();
}

float scrolledPart(float excess, const QScrollBar& bar) {
    // A maximum of 0 would divide by zero below. With an excess of 200, value 25 of maximum 100
    // gives 50.
    if (excess <= 0 || bar.maximum() <= 0) return 0;
    return excess * (static_cast<float>(bar.value()) / static_cast<float>(bar.maximum()));
}

}  // namespace KYZUVideoEngine::Cutbench
