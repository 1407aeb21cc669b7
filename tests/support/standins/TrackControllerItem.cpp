// Test stand-in of the timeline clip item: a clip bar of a kind, a name, a
// path and a geometry, without a clip model (the clip models come later).
// The timeline issue deletes this file when it builds the class.
#include "editor/view/TrackControllerItem.h"

#include <QUuid>

#include "editor/model/TrackContentType.h"
#include "editor/view/TrackItemData.h"

namespace KYZUVideoEngine::Cutbench {

TrackControllerItem::TrackControllerItem(const TrackItemData& data)
    : mKind(data.kind),
      mHeight(data.kind == TrackContentMedia ? 50 : 35),
      mThumbnail(data.thumbnail),
      mTextColor(255, 255, 255, 255),
      mName(data.name),
      mPath(data.path),
      mUuid(QUuid::createUuid().toString()) {
    setItemPos(QPointF(data.x, 0));
    setWidth(data.width);
    setZValue(10);
}

TrackControllerItem::TrackControllerItem(const TrackControllerItem& source)
    : QGraphicsObject(),
      mKind(source.mKind),
      mHeight(source.mHeight),
      mWidth(source.mWidth),
      mPos(source.mPos),
      mThumbnail(source.mThumbnail),
      mTextColor(source.mTextColor),
      mName(source.mName),
      mPath(source.mPath),
      mUuid(QUuid::createUuid().toString()) {}

TrackControllerItem::~TrackControllerItem() = default;

int TrackControllerItem::contentType() const {
    return mKind;
}

ItemModel* TrackControllerItem::itemModel() const {
    return mModel;
}

TrackControllerObject* TrackControllerItem::trackObject() const {
    return mTrackObject;
}

QString TrackControllerItem::uuid() const {
    return mUuid;
}

int TrackControllerItem::width() const {
    return mWidth;
}

QRectF TrackControllerItem::itemRect() const {
    return QRectF(mPos.x(), mPos.y(), mWidth, mHeight);
}

QRectF TrackControllerItem::boundingRect() const {
    return itemRect();
}

void TrackControllerItem::setItemPos(const QPointF& pos) {
    mPos = QPointF(qMax(0.0, pos.x()), qMax(0.0, pos.y()));
}

void TrackControllerItem::setWidth(int width) {
    width = qMax(0, width);
    if (mSourceWidth > 0 && mSourceWidth < width) width = mSourceWidth;
    mWidth = width;
}

void TrackControllerItem::setCurrent(bool current) {
    mCurrent = current;
}

bool TrackControllerItem::isCurrent() const {
    return mCurrent;
}

void TrackControllerItem::paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/,
                                QWidget* /*widget*/) {}

}  // namespace KYZUVideoEngine::Cutbench
