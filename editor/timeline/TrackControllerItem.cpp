/*
 * Keeps one clip bar in step with the model it owns: the model holds the times, and the bar's
 * position and width are derived from them through the manager's frame-to-x conversion. A press
 * records the bar, the zone hit and the snap points; a drag then leaves the model's times alone,
 * and the release writes the result into the model and lays the bar out again from it. Before
 * that, the times are held against the neighbours' spans on the row, in seconds. The key frame
 * markers are owned here too, keyed by their time in milliseconds.
 */
#include "editor/timeline/TrackControllerItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <QGraphicsScene>
#include <QUuid>

#include "editor/helper/FileTypes.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/model/FilterTrackItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectPreview.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackGraphicsView.h"
#include "editor/timeline/TrackItemData.h"
#include "editor/timeline/TrackKeyFrameItem.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// How near an edge must come to a snap point to take it, and how far a move
// must go up or down to leave its row or to take another row's place.
constexpr int kSnapDistance = 10;
constexpr int kLeaveRowDistance = 15;
constexpr int kRowSlotDistance = 15;
constexpr int kEdgeWidth = 2;
// Above the drop line's 30 and the 10 and 11 of resting clips, so a pressed clip is stacked over
// them.
constexpr qreal kPressedZ = 40;

TrackControllerManager& timeline() {
    return *TrackControllerManager::instance();
}

// Makes the model for the drop's kind, starting at the frame under its x; the caller owns it. An
// unknown kind gives null and leaves barColor as it was.
ItemModel* modelOfDrop(const TrackItemData& data, QColor& barColor) {
    const int start = timeline().xToFrame(data.x);
    switch (data.kind) {
        case TrackContentMedia: {
            barColor = Qt::red;
            auto* model = new AssetTrackItemModel(data.path, start);
            if (isVideoFile(data.path)) model->setSourceDurationFrames(data.durationFrames);
            return model;
        }
        case TrackContentAudio: {
            barColor = QColor(5, 82, 104);
            auto* model = new AudioTrackItemModel(data.path, start);
            model->setSourceDurationFrames(data.durationFrames);
            return model;
        }
        case TrackContentText:
            barColor = QColor(255, 236, 139);
            return new TextTrackItemModel(data.path, start, data.durationFrames);
        case TrackContentFilter:
            barColor = QColor(30, 144, 255);
            return new FilterTrackItemModel(data.path, start, data.durationFrames);
        case TrackContentEffect:
            barColor = QColor(0, 255, 255);
            return new EffectTrackItemModel(data.path, start, data.durationFrames);
        case TrackContentSticker: {
            barColor = QColor(152, 245, 255);
            auto* model = new StickerTrackItemModel(data.path, start, data.durationFrames);
            model->setSourceDurationFrames(data.durationFrames);
            return model;
        }
        default:
            return nullptr;
    }
}

// Null when the model is null or of another class; otherwise a new copy that the caller owns.
template <class Model>
ItemModel* copyAs(ItemModel* model) {
    auto* source = dynamic_cast<Model*>(model);
    return source ? new Model(*source) : nullptr;
}

// The copy constructor of the model's own class, found by its class: the
// kind numbers alone do not tell every model apart.
ItemModel* copyOfModel(ItemModel* model) {
    if (ItemModel* copy = copyAs<AssetTrackItemModel>(model)) return copy;
    if (ItemModel* copy = copyAs<AudioTrackItemModel>(model)) return copy;
    if (ItemModel* copy = copyAs<TextTrackItemModel>(model)) return copy;
    if (ItemModel* copy = copyAs<StickerTrackItemModel>(model)) return copy;
    if (ItemModel* copy = copyAs<FilterTrackItemModel>(model)) return copy;
    return copyAs<EffectTrackItemModel>(model);
}

AssetTrackItemModel* mediaModel(ItemModel* model) {
    return dynamic_cast<AssetTrackItemModel*>(model);
}

bool hasTransition(ItemModel* model) {
    AssetTrackItemModel* media = mediaModel(model);
    return media && media->hasTransition();
}

// The first snap point within reach of an edge at x, in ascending x.
bool snapped(const std::map<int, double>& points, qreal x, int& to) {
    // The keys are x positions and the values the exact times in seconds. With points at 100 and
    // 115, an edge at 108 takes 100, because the lower one is met first.
    for (const auto& entry : points) {
        if (std::abs(x - entry.first) <= kSnapDistance) {
            to = entry.first;
            return true;
        }
    }
    return false;
}

}  // namespace

TrackControllerItem::TrackControllerItem(const TrackItemData& data)
    : mKind(data.kind),
      mHeight(data.kind == TrackContentMedia ? 50 : 35),
      mThumbnail(data.thumbnail),
      mBarColor(Qt::red),
      mTextColor(255, 255, 255, 255),
      mName(data.name),
      mPath(data.path),
      mUuid(QUuid::createUuid().toString()) {
    // The order matters: updateSourceWidth reads the model, and setWidth caps the width at the
    // source width found there.
    mModel = modelOfDrop(data, mBarColor);
    updateSourceWidth(false);
    setItemPos(QPointF(data.x, 0));
    setWidth(data.width);
    setZValue(10);
    setAcceptHoverEvents(true);
}

// The copy has its own uuid and its own model, but takes no position, width, row or selection from
// the source. Whoever makes it puts it on a row and calls updateFromModel to lay it out.
TrackControllerItem::TrackControllerItem(const TrackControllerItem& source)
    : QGraphicsObject(),
      mKind(source.mKind),
      mHeight(source.mHeight),
      mThumbnail(source.mThumbnail),
      mBarColor(source.mBarColor),
      mTextColor(source.mTextColor),
      mName(source.mName),
      mPath(source.mPath),
      mUuid(QUuid::createUuid().toString()),
      mMinWidth(source.mMinWidth),
      mModel(copyOfModel(source.mModel)),
      mSourceWidth(source.mSourceWidth) {
    QGraphicsScene* scene = timeline().trackView() ? timeline().trackView()->scene() : nullptr;
    for (const auto& entry : source.mKeyFrameItems) {
        auto* marker = new TrackKeyFrameItem(entry.first, this);
        if (scene) scene->addItem(marker);
        addKeyFrameItem(marker);
    }
    setZValue(10);
    setAcceptHoverEvents(true);
}

// The transition block goes whenever the manager has one for the clip, so
// that no block outlives its clip.
TrackControllerItem::~TrackControllerItem() {
    deleteKeyFrameItems();
    // This comes before the model is deleted, since removeTransitionOf clears the transition on
    // that model.
    if (mKind == TrackContentMedia && (hasTransition(mModel) || timeline().transitionItemOf(this))) {
        timeline().removeTransitionOf(this);
    }
    delete mModel;
}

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

QString TrackControllerItem::name() const {
    return mName;
}

QString TrackControllerItem::label() const {
    auto* text = mKind == TrackContentText ? dynamic_cast<TextTrackItemModel*>(mModel) : nullptr;
    // Line breaks and runs of spaces become single spaces, so the label fits on one line; a text
    // of nothing but spaces falls back to the name.
    const QString words = text ? text->text().simplified() : QString();
    return words.isEmpty() ? mName : words;
}

QString TrackControllerItem::path() const {
    return mPath;
}

QPixmap TrackControllerItem::thumbnail() const {
    return mThumbnail;
}

QColor TrackControllerItem::barColor() const {
    return mBarColor;
}

QColor TrackControllerItem::textColor() const {
    return mTextColor;
}

int TrackControllerItem::minWidth() const {
    return mMinWidth;
}

int TrackControllerItem::sourceWidth() const {
    return mSourceWidth;
}

const std::map<int, TrackKeyFrameItem*>& TrackControllerItem::keyFrameItems() const {
    return mKeyFrameItems;
}

// ---- geometry ----

QRectF TrackControllerItem::itemRect() const {
    return QRectF(mPos.x(), mPos.y(), mWidth, mHeight);
}

QRectF TrackControllerItem::boundingRect() const {
    return itemRect();
}

void TrackControllerItem::setItemPos(const QPointF& pos) {
    const QPointF clamped(qMax<qreal>(0.0, pos.x()), qMax<qreal>(0.0, pos.y()));
    if (clamped == mPos) return;
    // The position is kept in mPos and shows in boundingRect, so the scene has to be told before
    // it changes, or its index of the item would go stale.
    prepareGeometryChange();
    mPos = clamped;
}

void TrackControllerItem::setWidth(int width) {
    if (width < 0) width = 0;
    // A source width of 0 means no limit. With 200, a request for 260 gives 200.
    if (mSourceWidth > 0 && mSourceWidth < width) width = mSourceWidth;
    if (width != mWidth) {
        prepareGeometryChange();
        mWidth = width;
    }
    updateScene();
}

void TrackControllerItem::setRowY(int y) {
    mRowY = y;
    setItemPos(QPointF(mPos.x(), y));
    updateScene();
}

// A frozen clip holds one picture for as long as it lasts: its material
// limits it no more than a still image's does.
void TrackControllerItem::updateSourceWidth(bool fromInPoint) {
    if (!mModel) return;
    // Counting from the in point leaves out the material before it: a source of 300 frames entered
    // at frame 100 limits the bar to the width of 200 frames.
    const int in = fromInPoint ? mModel->sourceOffsetFrames() : 0;
    AssetTrackItemModel* media = mediaModel(mModel);
    const bool frozen = media && media->hasFreezeFrame();
    const bool limited =
        (mKind == TrackContentMedia || mKind == TrackContentAudio) && !isImageFile(mPath) && !frozen;
    mSourceWidth = limited ? timeline().frameToX(mModel->sourceDurationFrames() - in) : 0;
}

// The bar shows the clip where the engine shows it: the track's own start
// and end, read from the track.
void TrackControllerItem::updateFromModel() {
    if (!mModel) return;
    // The times are taken from the track first, because the edges below are computed from the
    // model.
    if (auto* visual = dynamic_cast<TrackItemModel*>(mModel)) visual->syncTimesFromTrack();
    const int left = timeline().frameToX(mModel->startFrame());
    setItemPos(QPointF(left, mPos.y()));
    // The width is the difference of two converted edges, not a converted length, so the right
    // edge falls on the x of its own frame and does not drift from a neighbour that starts there.
    setWidth(timeline().frameToX(ItemModel::framesOf(shownEndTime())) - left);
    updateScene();
}

// The engine plays a transition over the last part of the outgoing clip's
// track, at the clip's speed; the last clip of a row hands over to nothing.
double TrackControllerItem::shownEndTime() const {
    if (!mModel) return 0.0;
    double end = mModel->endTime();
    AssetTrackItemModel* media = mediaModel(mModel);
    if (mKind == TrackContentMedia && media && media->hasTransition() && mTrackObject &&
        mTrackObject->lastItem() != this) {
        // A clip that ends at 10 s with a transition of 1 s is shown to 9 s, where the next clip
        // takes over.
        end -= media->transitionDuration();
    }
    return end;
}

ClipSpan TrackControllerItem::ownSpan() const {
    return {mModel ? mModel->startTime() : 0.0, shownEndTime()};
}

double TrackControllerItem::ownLength() const {
    if (!mModel) return 0.0;
    AssetTrackItemModel* media = mediaModel(mModel);
    // Unlike shownEndTime, this takes the transition off for the last clip of a row as well.
    return mModel->duration() - (media ? media->transitionDuration() : 0.0);
}

// As a move's release does, the edge takes the snap point's own time, so
// that a clip dropped by a neighbour's end meets it exactly.
void TrackControllerItem::snapDroppedEdge(int x) {
    if (!mModel || !mTrackObject) return;
    const std::map<int, double> points = timeline().snapPointsFor(this, false);
    int to = 0;
    if (!snapped(points, x, to)) return;
    mModel->setStartTime(points.at(to));
    mTrackObject->refreshItems();
}

int TrackControllerItem::rowScrollOffset() const {
    // The value follows the clip's present row, so a scroll by it can be undone only while the
    // clip is still on that row.
    return 10 * timeline().rowIndex(mTrackObject ? mTrackObject->uuid() : QString(), 0);
}

void TrackControllerItem::updateScene() {
    if (scene()) scene()->update();
}

// ---- row ----

void TrackControllerItem::setTrackObject(TrackControllerObject* row) {
    // This runs while mTrackObject still names the old row, because removeTransitionOf finds the
    // row through the clip and lays the clip out again if that row still holds it. A clip without
    // a row before keeps its transition, as a fresh copy must.
    if (mKind == TrackContentMedia && mTrackObject && hasTransition(mModel))
        timeline().removeTransitionOf(this);
    mTrackObject = row;
    // Without a row a visual clip gets an empty group, while an audio clip keeps the group it has;
    // it takes a new one only from a row with a track group, and only when it has an audio track.
    if (auto* visual = dynamic_cast<TrackItemModel*>(mModel)) {
        visual->setGroupUuid(row ? row->groupUuid() : std::string());
    } else if (auto* audio = dynamic_cast<AudioTrackItemModel*>(mModel)) {
        if (row && row->trackGroup() && audio->audioTrack()) audio->setGroupUuid(row->groupUuid());
    }
}

// ---- selection ----

void TrackControllerItem::setCurrent(bool current) {
    mCurrent = current;
    const qreal z = current ? 11 : 10;
    if (zValue() != z) setZValue(z);
    updateScene();
}

bool TrackControllerItem::isCurrent() const {
    return mCurrent;
}

void TrackControllerItem::selectIfHit(const QPointF& point) {
    if (!mCurrent && itemRect().contains(point)) timeline().selectItem(mUuid);
}

// ---- mouse ----

int TrackControllerItem::hitZone(const QPointF& point) const {
    // Zone 1 is the left edge, 2 the right edge and 3 the rest. A clip that is not current can
    // only be moved, not trimmed. For a current bar at x 100 and 50 wide, the edges are 100 to 102
    // and 148 to 150.
    if (!mCurrent) return 3;
    if (QRectF(mPos.x(), mPos.y(), kEdgeWidth, mHeight).contains(point)) return 1;
    if (QRectF(mPos.x() + mWidth - kEdgeWidth, mPos.y(), kEdgeWidth, mHeight).contains(point)) return 2;
    return 3;
}

void TrackControllerItem::hoverAt(const QPointF& /*point*/) {}

void TrackControllerItem::pressAt(const QPointF& point) {
    // Markers lie on the bar, so they are asked first; a press on one starts no move or trim of
    // the clip.
    for (const auto& entry : mKeyFrameItems) {
        if (entry.second->markerRect().contains(point)) {
            mDraggedKeyFrame = entry.second;
            entry.second->pressAt(point);
            return;
        }
    }
    // A press on the clip itself ends the current marker's turn.
    timeline().selectKeyFrame(nullptr);
    if (!mModel || !mModel->isEnabled()) return;
    // The snap points and the bar's rectangle are taken once here. The drag measures from them
    // instead of from its last step, so rounding does not add up, and releaseInRow looks the edge
    // up in the same points.
    mSnapPoints = timeline().snapPointsFor(this);
    mPressRect = itemRect();
    mPressPos = point;
    // On a row that is not shown no zone is set here, and without a zone the drag handlers do
    // nothing.
    if (mTrackObject && mTrackObject->isShown()) {
        // The zone comes first: a press that selects the clip moves it.
        mPressZone = hitZone(point);
        selectIfHit(point);
    }
    setZValue(kPressedZ);
    ProjectModel::instance()->showSettingPanelForType(mKind);
}

void TrackControllerItem::dragTo(const QPointF& point) {
    if (mDraggedKeyFrame) return;
    if (!mModel || !mModel->isEnabled()) return;
    // Each of the two checks the pressed zone, so at most one of them acts.
    dragTrim(point);
    dragMove(point);
}

void TrackControllerItem::dragTrim(const QPointF& point) {
    if (mPressZone == 1) {
        mDragMode = 1;
        // While the left edge moves, the in point moves with it, so the limit is the whole source
        // and not just what follows the present in point.
        updateSourceWidth(false);
        // Pressed at x 100 on a bar 50 wide and dragged to 80, the bar becomes 50 + 100 - 80 = 70
        // wide.
        const qreal width = mPressRect.width() + mPressPos.x() - point.x();
        if (point.x() >= 0 && width > mMinWidth) {
            setWidth(static_cast<int>(width));
            setItemPos(QPointF(point.x(), mPos.y()));
            // Only a clip with a source limit snaps its left edge, while
            // the bar stays within it.
            int to = 0;
            const qreal left = point.x() - (mPressPos.x() - mPressRect.x());
            // The snap moves just the left edge: the release reads that edge, and the width is
            // then set again from the model.
            if (width <= mSourceWidth && snapped(mSnapPoints, left, to)) setItemPos(QPointF(to, mPos.y()));
        }
    } else if (mPressZone == 2) {
        mDragMode = 2;
        const qreal width = mPressRect.width() + point.x() - mPressPos.x();
        if (point.x() >= 0 && width > mMinWidth) setWidth(static_cast<int>(width));
    }
}

void TrackControllerItem::dragMove(const QPointF& point) {
    if (mPressZone != 3) return;
    mDragMode = 3;
    const bool leaves = std::abs(point.y() - mPressPos.y()) >= kLeaveRowDistance;
    // Keeps the point that was grabbed under the pointer: pressed at 130 on a bar at 100, a
    // pointer at 200 puts the bar at 170.
    QPointF next = point - (mPressPos - mPressRect.topLeft());
    if (mMovingAcrossRows) {
        for (const auto& [top, height] : mRowSlots) {
            // The pointer is held against the middle of the row: a row at 100 with height 50 takes
            // the bar while the pointer is between 110 and 140.
            if (std::abs(point.y() - top - height / 2) <= kRowSlotDistance) {
                next.setY(top);
                break;
            }
        }
    }
    const int rowTop = mTrackObject ? static_cast<int>(mTrackObject->rowRect().y()) : mRowY;
    const int rowHeight = mTrackObject ? mTrackObject->height() : mHeight;
    if (leaves) {
        if (!mMovingAcrossRows) startMoveAcrossRows();
        timeline().showCenterLine(point.toPoint(), mKind, nullptr, 0);
    } else {
        // Once the clip has left its row it stays free until the release; coming back within 15
        // pixels neither pins it to the row nor snaps it.
        if (!mMovingAcrossRows) {
            next.setY(rowTop);
            int to = 0;
            if (snapped(mSnapPoints, point.x() - (mPressPos.x() - mPressRect.x()), to)) next.setX(to);
        }
        timeline().showCenterLine(QPoint(0, rowTop + rowHeight / 2), mKind, mTrackObject, 2);
    }
    const QRectF bounds = scene() ? scene()->sceneRect() : QRectF();
    if (next.x() < 0) next.setX(0);
    if (next.y() < 0) next.setY(0);
    // For a bar wider than the scene this gives a negative x, which setItemPos raises to 0.
    if (scene() && next.x() > bounds.width() - mWidth) next.setX(bounds.width() - mWidth);
    if (scene() && next.y() > bounds.height()) next.setY(bounds.height());
    setItemPos(next);
    updateScene();
}

// The rows of the clip's kind open their gaps and the view scrolls so that
// the row stays under the pointer.
void TrackControllerItem::startMoveAcrossRows() {
    mMovingAcrossRows = true;
    timeline().setDraggingType(mKind);
    timeline().updateSceneRect();
    timeline().scrollBy(rowScrollOffset());
    if (mTrackObject) setItemPos(QPointF(mPos.x(), mTrackObject->rowRect().y()));
    // The slots are read after the gaps have opened, because dragMove compares the pointer with
    // these tops for the rest of the move.
    mRowSlots.clear();
    for (TrackControllerObject* row : timeline().rowsOfType(mKind)) {
        mRowSlots.emplace_back(static_cast<int>(row->rowRect().y()), row->height());
    }
    emit signal_StartDragEvent();
}

void TrackControllerItem::releaseAt(const QPointF& point) {
    if (mDraggedKeyFrame) {
        mDraggedKeyFrame = nullptr;
        return;
    }
    if (!mModel || !mModel->isEnabled()) return;
    // Brings back the z value that pressAt raised: 11 for the current clip, 10 for another.
    setCurrent(mCurrent);
    if (mMovingAcrossRows) {
        releaseAcrossRows(point);
    } else {
        releaseInRow();
    }
    // The canvas editor stays on every frame of the clip, its first ones
    // included, where a click puts the pointer.
    if (!timeline().isTimePointerInCurrentItem(0)) ProjectModel::instance()->clearCanvasEditor();
    // The bar now follows the model, which may have stopped short of the pointer at a neighbour.
    updateFromModel();
    ProjectModel::instance()->refreshCurrentFrame();
    // The drag state is cleared last, since the branches above depend on it.
    mMovingAcrossRows = false;
    mDragMode = 0;
    mPressZone = 0;
    updateScene();
}

void TrackControllerItem::releaseAcrossRows(const QPointF& point) {
    const qreal grab = mPressPos.x() - mPressRect.x();
    qreal left = grab > point.x() ? 0 : point.x() - grab;
    if (scene()) left = qMin(left, scene()->sceneRect().width() - mWidth);
    // Undoes the scroll of startMoveAcrossRows before placeItem can change the row: a row index of
    // 3 scrolled by 30 then and by -30 here.
    timeline().scrollBy(-rowScrollOffset());
    const int frame = timeline().xToFrame(static_cast<int>(left));
    mModel->setStartFrame(frame);
    // This is still the row the clip comes from; below placeItem, mTrackObject is the row it
    // landed on.
    if (mTrackObject) mTrackObject->pruneTransitions();
    // The release redraws once the clip has its place.
    timeline().placeItem(this, point.toPoint());
    // The new row's group may have moved the track's start.
    mModel->setStartFrame(frame);
    // Over a clip of the row it lands on, it takes the free place nearest.
    if (mTrackObject) mTrackObject->giveFreePlace(this);
    timeline().updateSceneRect();
    timeline().setDraggingType(0);
    emit signal_EndDragEvent();
}

// An edge that ended on a snap point takes that point's exact time.
void TrackControllerItem::releaseInRow() {
    if (ProjectPreview* player = ProjectModel::instance()->player()) player->pause();
    const int x = static_cast<int>(mPos.x());
    double seconds = static_cast<double>(timeline().xToFrame(x)) / ProjectModel::instance()->fps();
    // The second test matters because x is cut to an int: a bar at 100.4 looks up the point at 100
    // but did not snap to it, so it keeps the time of its frame.
    if (const auto snap = mSnapPoints.find(x); snap != mSnapPoints.end() && snap->first == mPos.x()) {
        seconds = snap->second;
    }
    // A move or a trim stops at the neighbour it would cover.
    const std::vector<ClipSpan> others =
        mTrackObject ? mTrackObject->spansBut(this) : std::vector<ClipSpan>();
    switch (mDragMode) {
        case 3:
            // The row is asked with the clip's wanted start and answers with one where it covers
            // no other clip.
            if (mTrackObject) seconds = mTrackObject->freeStartFor(this, seconds);
            mModel->setStartTime(seconds);
            timeline().updateSceneRect();
            break;
        case 1:
            // With the clip before ending at 4.0 s, a left edge dragged to 3.5 s stops at 4.0 s.
            mModel->trimStartTo(std::max(seconds, latestEndBefore(others, mModel->startTime())));
            // The in point has moved, so the room left for the right edge is measured again.
            updateSourceWidth(true);
            break;
        case 2: {
            const int end = timeline().xToFrame(static_cast<int>(mPos.x() + mWidth));
            const double next = earliestStartAfter(others, mModel->startTime());
            // A negative value means that no clip follows. For a clip that starts at 2 s with the
            // next at 5 s, a right edge at 5.4 s gives a duration of 3 s.
            if (next >= 0.0 && ItemModel::secondsOf(end) > next) {
                mModel->setDuration(next - mModel->startTime());
            } else {
                mModel->setDurationFrames(end - mModel->startFrame());
            }
            timeline().updateSceneRect();
            break;
        }
        // A press without a drag leaves the times as they are.
        default:
            break;
    }
    if (mTrackObject) mTrackObject->pruneTransitions();
}

// ---- markers ----

void TrackControllerItem::addKeyFrameItem(TrackKeyFrameItem* item) {
    if (!item) return;
    // emplace keeps a marker already held at that time and does not take the new one, which is why
    // layKeyFrameItems looks the time up first.
    mKeyFrameItems.emplace(item->timeMs(), item);
}

void TrackControllerItem::removeKeyFrameItem(int ms) {
    const auto found = mKeyFrameItems.find(ms);
    if (found == mKeyFrameItems.end()) return;
    // The drag must not keep a pointer to a marker that is about to be deleted.
    if (mDraggedKeyFrame == found->second) mDraggedKeyFrame = nullptr;
    delete found->second;
    mKeyFrameItems.erase(found);
}

void TrackControllerItem::moveKeyFrameItems(const std::map<int, int>& moves) {
    // A new map is built because the times are its keys and a new time may equal one that has yet
    // to move: 100 to 200 and 200 to 300 keeps both markers. If 200 stays, the marker from 100
    // takes the place and the other one is deleted.
    std::map<int, TrackKeyFrameItem*> moved;
    std::vector<TrackKeyFrameItem*> merged;
    for (const auto& [ms, marker] : mKeyFrameItems) {
        const auto to = moves.find(ms);
        const int now = to == moves.end() ? ms : to->second;
        marker->setTimeMs(now);
        if (!moved.emplace(now, marker).second) merged.push_back(marker);
    }
    // The swap comes before the deletions, so the map never holds a deleted marker.
    mKeyFrameItems.swap(moved);
    for (TrackKeyFrameItem* marker : merged) {
        if (mDraggedKeyFrame == marker) mDraggedKeyFrame = nullptr;
        delete marker;
    }
}

void TrackControllerItem::layKeyFrameItems() {
    auto* model = dynamic_cast<TrackItemModel*>(mModel);
    if (!model || !model->track()) return;
    const std::vector<int> times = model->keyFrameTimes();
    // The times to drop are collected first, because erasing from the map inside the loop would
    // invalidate its iterator. The search relies on keyFrameTimes being in ascending order.
    std::vector<int> gone;
    for (const auto& entry : mKeyFrameItems) {
        if (!std::binary_search(times.begin(), times.end(), entry.first)) gone.push_back(entry.first);
    }
    for (const int ms : gone) removeKeyFrameItem(ms);
    // A clip that is not in a scene yet puts its markers into the track view's scene.
    QGraphicsScene* shown =
        scene() ? scene() : (timeline().trackView() ? timeline().trackView()->scene() : nullptr);
    for (const int ms : times) {
        if (mKeyFrameItems.count(ms)) continue;
        auto* marker = new TrackKeyFrameItem(ms, this);
        if (shown) shown->addItem(marker);
        addKeyFrameItem(marker);
    }
    updateScene();
}

void TrackControllerItem::deleteKeyFrameItems() {
    std::map<int, TrackKeyFrameItem*> markers;
    // The map is emptied before the markers are deleted, so nothing reached meanwhile can find one
    // of them through the clip.
    markers.swap(mKeyFrameItems);
    mDraggedKeyFrame = nullptr;
    for (const auto& entry : markers) delete entry.second;
}

}  // namespace KYZUVideoEngine::Cutbench
