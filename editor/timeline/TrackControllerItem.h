#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <QColor>
#include <QGraphicsObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "editor/timeline/RowSpans.h"

namespace KYZUVideoEngine::Cutbench {

class ItemModel;
class TrackControllerObject;
class TrackItemData;
class TrackKeyFrameItem;

// The bar of one clip on a timeline row. It owns the clip's model (and
// through it the engine track) and its key-frame markers, keeps its geometry
// in timeline pixels (its graphics position stays at the origin) and turns
// the presses, drags and releases the tracks view forwards into trims and
// moves written back to the model. Rows own the items. GUI thread only.
class TrackControllerItem : public QGraphicsObject {
    Q_OBJECT

public:
    // A new clip from a drop: the model of its kind at the frame under x.
    explicit TrackControllerItem(const TrackItemData& data);
    // A clone: same kind, looks and limits, a new uuid, a copied model
    // (whose engine track is a clone) and markers at the same times.
    explicit TrackControllerItem(const TrackControllerItem& source);
    ~TrackControllerItem() override;

    // The TrackContentType: 1 media, 2 audio, 3 text, 4 filter, 5 effect,
    // 7 sticker.
    int contentType() const;
    ItemModel* itemModel() const;
    TrackControllerObject* trackObject() const;
    QString uuid() const;
    int width() const;
    // The name the drop gave.
    QString name() const;
    // What the bar shows: a text clip's own words (on one line) once it has
    // any, else the name.
    QString label() const;
    QString path() const;
    QPixmap thumbnail() const;
    QColor barColor() const;
    QColor textColor() const;
    int minWidth() const;
    int sourceWidth() const;
    const std::map<int, TrackKeyFrameItem*>& keyFrameItems() const;

    // (x, y, width, height) in scene pixels.
    QRectF itemRect() const;
    QRectF boundingRect() const override;
    void setItemPos(const QPointF& pos);
    void setWidth(int width);
    void setRowY(int y);
    void updateSourceWidth(bool fromInPoint);
    // The bar takes the track's start and shown end.
    void updateFromModel();
    // Seconds: where the clip's own part ends on the timeline, as the engine
    // shows it: the model's end, less the transition of a media clip that
    // hands over to a later clip of its row.
    double shownEndTime() const;
    // Seconds: from the start to the shown end, the part of the row the
    // clip takes, which no other clip of the row may overlap.
    ClipSpan ownSpan() const;
    // Seconds: the length of the clip's own part wherever it lies, its
    // transition left out (it goes at a join the clip moves away from).
    double ownLength() const;
    // A freshly placed clip whose left edge, dropped at x, lies within reach
    // of a snap point starts there, at that point's time.
    void snapDroppedEdge(int x);
    int rowScrollOffset() const;
    void updateScene();

    void setTrackObject(TrackControllerObject* row);

    void setCurrent(bool current);
    bool isCurrent() const;
    void selectIfHit(const QPointF& point);

    // 1 left edge, 2 right edge, 3 body (always 3 while not selected).
    int hitZone(const QPointF& point) const;
    void hoverAt(const QPointF& point);
    void pressAt(const QPointF& point);
    void dragTo(const QPointF& point);
    void releaseAt(const QPointF& point);

    void addKeyFrameItem(TrackKeyFrameItem* item);
    void removeKeyFrameItem(int ms);
    void deleteKeyFrameItems();
    // Each marker at a time of moves goes to the time it maps to, as the
    // clip's key frames do when their motion is reversed; each marker stays
    // the one its key frame's value went with, the current one too.
    void moveKeyFrameItems(const std::map<int, int>& moves);
    // The markers become those of the key frames the clip's model has
    // (TrackItemModel::keyFrameTimes): a marker whose time has a key frame
    // stays, the others go, and each key frame time without one gets one.
    void layKeyFrameItems();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Where an audio clip's waveform picture starts: frames of material
    // into a picture of the whole material (sourceFrames long), worked in
    // 64 bits and kept inside the picture; 0 without a material length.
    static int waveformSourceX(int pictureWidth, int64_t frames, int64_t sourceFrames);

signals:
    void signal_StartDragEvent();
    void signal_EndDragEvent();

private:
    void dragTrim(const QPointF& point);
    void dragMove(const QPointF& point);
    void startMoveAcrossRows();
    void releaseAcrossRows(const QPointF& point);
    void releaseInRow();
    void paintStrip(QPainter& painter) const;
    // False when there is no waveform to show.
    bool paintWaveform(QPainter& painter) const;
    void paintName(QPainter& painter) const;

    int mKind = 0;
    int mHeight = 35;
    int mWidth = 0;
    QPointF mPos;
    int mRowY = 0;
    QPixmap mThumbnail;
    QColor mBarColor;
    QColor mTextColor;
    QString mName;
    QString mPath;
    QString mUuid;
    bool mCurrent = false;
    TrackControllerObject* mTrackObject = nullptr;
    int mMinWidth = 10;
    QPointF mPressPos;
    int mDragMode = 0;
    int mPressZone = 0;
    QRectF mPressRect;
    bool mMovingAcrossRows = false;
    int mShadeAlpha = 100;
    std::vector<std::pair<int, int>> mRowSlots;
    std::map<int, double> mSnapPoints;
    ItemModel* mModel = nullptr;
    int mSourceWidth = 0;
    std::map<int, TrackKeyFrameItem*> mKeyFrameItems;
    TrackKeyFrameItem* mDraggedKeyFrame = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
