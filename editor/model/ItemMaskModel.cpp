/*
 * Builds mask outlines and places them on a clip's media track. setMaskType() resets the
 * placement, has maskPolygon() compute the outline and its box, sends the shape, then centres it.
 * Every placement setter stores its parameter and goes through applyTransform(), which rebuilds
 * the whole matrix from the stored values and sends it. Inversion and the matrix are read back
 * from the track, while position, scale, rotation and type are read from the model. Without a
 * track the parameters still change but nothing is sent.
 */
#include "editor/model/ItemMaskModel.h"

#include <algorithm>
#include <cmath>

#include <QPainterPath>
#include <QRectF>
#include <QtDebug>

#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUShape.h"
#include "editor/helper/TransformMatrix.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/ProjectModel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kNone = 0;
constexpr int kCircle = 1;
constexpr int kRectangle = 2;
constexpr int kHexagon = 3;
constexpr int kStar = 4;

constexpr float kRadiansPerDegree = 0.017453292f;

// Qt describes the ellipse as a start point followed by four cubic curves of three points each, so
// the list has 13 points, control points included. shapeOf() relies on that layout; these are not
// corners to join with straight lines.
QList<QPointF> circlePoints(float side) {
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, side, side));
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        points << QPointF(element.x, element.y);
    }
    return points;
}

// Half the hexagon's height: a quarter of the side times the root of 3.
float hexagonHalfHeight(float side) {
    return side / 4.0f * std::sqrt(3.0f);
}

// A regular hexagon with flat top and bottom, as wide as the side but lower. For side 400, q is
// 100 and r about 173.2: each edge is 200 long and the height about 346.4.
QList<QPointF> hexagonPoints(float side) {
    const float q = side / 4.0f;
    const float r = hexagonHalfHeight(side);
    return {QPointF(0, r),    QPointF(q, 0),         QPointF(3 * q, 0),
            QPointF(side, r), QPointF(3 * q, 2 * r), QPointF(q, 2 * r)};
}

// Corners alternate outer and inner, from the top outer corner round.
QList<QPointF> starPoints(float side) {
    const float outer = side / 2.0f;
    // This ratio, about 0.382, puts the inner corners where the lines of a regular pentagram
    // cross. For side 200 the outer radius is 100 and the inner about 38.2.
    const float inner = outer * std::sin(18 * kRadiansPerDegree) / std::cos(36 * kRadiansPerDegree);
    const auto corner = [outer](float degrees, float radius) {
        const float c = degrees * kRadiansPerDegree;
        // Subtracting from the centre makes 90 degrees the top, as y grows downward: the cosine is
        // 0 and the sine 1, which gives (outer, 0).
        return QPointF(outer - radius * std::cos(c), outer - radius * std::sin(c));
    };
    QList<QPointF> points;
    for (int i = 0; i < 5; ++i) {
        points << corner(72.0f * i + 90.0f, outer) << corner(72.0f * i + 126.0f, inner);
    }
    return points;
}

// The list must not be empty, since the first point is read at once; setMaskType() returns before
// this call when it is.
KYEdit::KYZUShape shapeOf(int type, const QList<QPointF>& points) {
    KYEdit::KYZUShape shape;
    shape.moveTo(points.front().x(), points.front().y());
    if (type == kCircle) {
        // Each curve takes two control points and an end point. With 13 points i is 1, 4, 7 and
        // 10, and the bound keeps i + 2 inside the list.
        for (int i = 1; i + 2 < points.size(); i += 3) {
            shape.bezierTo(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y(),
                           points[i + 2].x(), points[i + 2].y());
        }
    } else {
        for (const QPointF& point : points) shape.lineTo(point.x(), point.y());
    }
    shape.closePath();
    return shape;
}

}  // namespace

ItemMaskModel::ItemMaskModel(KYEdit::KYZUMediaTrack* track)
    : mTrackId(track ? track->uuid() : std::string()) {}

// Only the model's values are copied: nothing is sent to the track, and the new object has no
// parent. Going through rotation() drops the fraction, so 30.7 degrees becomes 30.
ItemMaskModel::ItemMaskModel(const ItemMaskModel& other)
    : QObject(),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mAnchor(other.mAnchor),
      mPosition(other.mPosition),
      mScale(other.mScale),
      mRotation(static_cast<float>(other.rotation())),
      mMaskType(other.mMaskType),
      mTrackId(other.mTrackId) {}

ItemMaskModel::~ItemMaskModel() = default;

KYEdit::KYZUMediaTrack* ItemMaskModel::mediaTrack() const {
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    if (!manager || mTrackId.empty()) return nullptr;
    // The id is looked up afresh, so a track that has gone gives null here and not a dangling
    // pointer. A track of another kind gives null too.
    return dynamic_cast<KYEdit::KYZUMediaTrack*>(manager->track(mTrackId));
}

void ItemMaskModel::bindTo(KYEdit::KYZUMediaTrack* track) {
    mTrackId = track ? track->uuid() : std::string();
}

int ItemMaskModel::rotation() const {
    return static_cast<int>(mRotation);
}

bool ItemMaskModel::isInverted() const {
    KYEdit::KYZUMediaTrack* track = mediaTrack();
    return track && track->isMaskInverse();
}

// Besides returning the outline, this replaces mWidth, mHeight and mAnchor, on which
// centredPosition() and applyTransform() depend. The early returns leave the previous box in
// place.
QList<QPointF> ItemMaskModel::maskPolygon(int type) {
    KYEdit::KYZUMediaTrack* track = mediaTrack();
    if (!track || type == kNone) return {};
    const float w = static_cast<float>(track->width());
    const float h = static_cast<float>(track->height());
    // A 1922x1080 picture gives 480 (480.5 truncated); a 1000x200 one gives 200, held by its
    // height. A width below 4 truncates to 0 and yields no outline.
    const float side = std::min(std::trunc(w / 4.0f), h);
    if (!(side > 0.0f)) return {};
    QList<QPointF> points;
    float boxHeight = side;
    switch (type) {
        case kCircle:
            points = circlePoints(side);
            break;
        case kRectangle:
            points = {QPointF(0, 0), QPointF(side, 0), QPointF(side, side), QPointF(0, side)};
            break;
        case kHexagon:
            points = hexagonPoints(side);
            // The hexagon is the one shape whose box is not square; its anchor must use the real
            // height to be the centre.
            boxHeight = 2 * hexagonHalfHeight(side);
            break;
        case kStar:
            points = starPoints(side);
            break;
        default:
            return {};
    }
    mWidth = side;
    mHeight = boxHeight;
    mAnchor = QPointF(mWidth / 2, mHeight / 2);
    return points;
}

// A new shape and its reset placement are one edit: no frame draws the old
// shape at the new placement.
void ItemMaskModel::setMaskType(int type) {
    ModelEditLock lock;
    // Runs before the track check, so the parameters are reset even when there is no track to send
    // a shape to.
    resetMask();
    KYEdit::KYZUMediaTrack* track = mediaTrack();
    if (!track) return;
    // Must be set before centredPosition() is called below, which returns (0, 0) while hasMask()
    // is false.
    mMaskType = type;
    if (type == kNone) {
        track->removeMask();
        return;
    }
    const QList<QPointF> points = maskPolygon(type);
    if (points.isEmpty()) {
        qWarning(
            "ItemMaskModel: the track %s has a %dx%d picture, too small for a mask of type %d; no shape is "
            "set",
            mTrackId.c_str(), track->width(), track->height(), type);
        return;
    }
    track->setMaskShape(shapeOf(type, points));
    // Comes after maskPolygon() because it needs the new box, and it also replaces the matrix that
    // resetMask() built with the old anchor. A rectangle on a 1920x1080 picture has side 480 and
    // lands at (720, 300).
    setPosition(centredPosition());
}

QPointF ItemMaskModel::centredPosition() const {
    KYEdit::KYZUMediaTrack* track = hasMask() ? mediaTrack() : nullptr;
    if (!track) return QPointF(0, 0);
    return QPointF((static_cast<float>(track->width()) - mWidth) / 2.0f,
                   (static_cast<float>(track->height()) - mHeight) / 2.0f);
}

void ItemMaskModel::setInverted(bool inverted) {
    if (KYEdit::KYZUMediaTrack* track = mediaTrack()) track->setMaskInverse(inverted);
}

void ItemMaskModel::setPositionX(float x) {
    mPosition.setX(x);
    applyTransform();
}

void ItemMaskModel::setPositionY(float y) {
    mPosition.setY(y);
    applyTransform();
}

void ItemMaskModel::setPosition(QPointF position) {
    mPosition = position;
    applyTransform();
}

void ItemMaskModel::setScale(QPointF scale) {
    mScale = scale;
    applyTransform();
}

void ItemMaskModel::setRotation(float degrees) {
    // The matrix gets the full fraction; only rotation() truncates.
    mRotation = degrees;
    applyTransform();
}

void ItemMaskModel::resetMask() {
    mMaskType = kNone;
    mPosition = QPointF(0, 0);
    mScale = QPointF(1, 1);
    mRotation = 0.0f;
    // Inversion has no field in the model, so it is reset on the track itself.
    if (KYEdit::KYZUMediaTrack* track = mediaTrack()) track->setMaskInverse(false);
    applyTransform();
}

void ItemMaskModel::applyTransform() {
    // The anchor is the box's centre and its target is that centre moved by the position, so
    // scaling and turning leave the centre where it is. A 480 box at (720, 300) has its centre at
    // (960, 540).
    setMaskMatrix(makeTransformMatrix(mAnchor, mPosition + mAnchor, mScale, mRotation));
}

void ItemMaskModel::setMaskMatrix(const QMatrix& matrix) {
    KYEdit::KYZUMediaTrack* track = mediaTrack();
    if (!track) return;
    track->setMaskAffine(KYEdit::KYZUAffine{
        static_cast<float>(matrix.m11()), static_cast<float>(matrix.m12()), static_cast<float>(matrix.m21()),
        static_cast<float>(matrix.m22()), static_cast<float>(matrix.dx()), static_cast<float>(matrix.dy())});
}

// Reads what the track holds, in the element order setMaskMatrix() writes, narrowed to float on
// the way; the identity without a track.
QMatrix ItemMaskModel::maskMatrix() const {
    KYEdit::KYZUMediaTrack* track = mediaTrack();
    if (!track) return QMatrix();
    const KYEdit::KYZUAffine& m = track->maskAffine();
    return QMatrix(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

}  // namespace KYZUVideoEngine::Cutbench
