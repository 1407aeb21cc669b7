// Test stand-in of the timeline's clip controller manager. It keeps the
// clips a test registers in itemMap(), the rows a test gives it
// (addRowOnTop; it owns and deletes them), the current clip, the time
// pointer and the kind being dragged, converts frames at the ruler's first
// scale (4 pixels a frame), answers the zoom level kytest::StandInTimeline
// holds (9 unless a test changes it) and isTimePointerInCurrentItem as its
// owner describes it, and
// records every other call the editor makes. Its key frame at the time
// pointer, its transitions (each with its block, which it owns, and the
// current one), the current key frame and its covering of media clips by
// the filter and effect rows do what their owner describes (without a
// scene). The timeline issue deletes this file when it builds the class.
#include "editor/view/TrackControllerManager.h"

#include <QRectF>

#include "Render/Edit/KYZURenderTrack.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/CoveringItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/TrackControllerItem.h"
#include "editor/view/TrackControllerObject.h"
#include "editor/view/TrackTransitionItem.h"
#include "tests/support/editor/StandInCalls.h"
#include "tests/support/editor/StandInTimeline.h"

namespace KYZUVideoEngine::Cutbench {

using kytest::StandInCalls;

namespace {

// Keeps the timeline's clips, rows, selection and transitions in lookup tables and answers the
// editor's questions from them. Clips are found by uuid, rows through a full list, a list per kind
// and a uuid table, and transition blocks by the clip they belong to. Frame and pixel conversions
// share this one scale, which the hit test and the key frame call rely on. The filter and effect
// calls walk the rows of one kind and hand each covering clip to a small visitor. Several editing
// commands only leave a record.
constexpr int kPixelsPerFrame = 4;

void record(const char* call) {
    StandInCalls::record(QStringLiteral("TrackControllerManager::") + call);
}

}  // namespace

TrackControllerManager::TrackControllerManager() = default;

TrackControllerManager::~TrackControllerManager() = default;

TrackControllerItem* TrackControllerManager::currentItem() const {
    const auto found = mItemsByUuid.find(mCurrentUuid);
    // The selection is kept as a uuid and looked up each time, so a clip taken out of the map
    // stops being current without leaving a stale pointer.
    return mCurrentUuid.isEmpty() || found == mItemsByUuid.end() ? nullptr : found->second;
}

ItemModel* TrackControllerManager::currentVisualModel() const {
    TrackControllerItem* item = currentItem();
    if (!item) return nullptr;
    const int kind = item->contentType();
    // Audio, filter and effect clips give null even when they are selected.
    const bool visual = kind == TrackContentMedia || kind == TrackContentText || kind == TrackContentSticker;
    return visual ? item->itemModel() : nullptr;
}

// Callers change this map directly. The pointers are not owned here: the manager never deletes the
// clips in it.
std::map<QString, TrackControllerItem*>& TrackControllerManager::itemMap() {
    return mItemsByUuid;
}

const std::vector<TrackControllerObject*>& TrackControllerManager::rowsOfType(int kind) const {
    // Gives the returned reference something lasting to point at when a clip kind has no rows yet.
    static const std::vector<TrackControllerObject*> kNoRows;
    const bool clipKind =
        kind >= TrackContentMedia && kind <= TrackContentSticker && kind != TrackContentTransition;
    // A kind outside the clip range, or the transition kind inside it, asks for all rows and not
    // for none.
    if (!clipKind) return mAllRows;
    const auto found = mRowsOfKind.find(kind);
    return found == mRowsOfKind.end() ? kNoRows : found->second;
}

// Takes ownership of the row and enters it in all three tables. New rows go to the front, so
// adding A and then B lists B, A, both overall and within a shared kind.
void TrackControllerManager::addRowOnTop(TrackControllerObject* row) {
    record("addRowOnTop");
    mAllRows.insert(mAllRows.begin(), row);
    std::vector<TrackControllerObject*>& ofKind = mRowsOfKind[row->kind()];
    ofKind.insert(ofKind.begin(), row);
    mRowsByUuid[row->uuid()] = row;
}

void TrackControllerManager::removeAllRows() {
    record("removeAllRows");
    // Out of every list first: a clip deleted with its row may still ask
    // for the rows of another kind.
    std::vector<TrackControllerObject*> rows;
    rows.swap(mAllRows);
    mRowsOfKind.clear();
    mRowsByUuid.clear();
    for (TrackControllerObject* row : rows) delete row;
}

int TrackControllerManager::timePointerX() const {
    return mTimePointerX;
}

void TrackControllerManager::setTimePointerX(int x) {
    mTimePointerX = x;
}

int TrackControllerManager::zoomLevel() const {
    return kytest::StandInTimeline::zoomLevel();
}

int TrackControllerManager::frameToX(int frame) const {
    return frame * kPixelsPerFrame;
}

int TrackControllerManager::frameToPosition(int frame) const {
    return frameToX(frame);
}

int TrackControllerManager::xToFrame(int x) const {
    // Whole-number division drops the rest: x 11 is frame 2, while x 28 is exactly frame 7.
    return x / kPixelsPerFrame;
}

bool TrackControllerManager::isTimePointerInCurrentItem(int marginFrames) const {
    TrackControllerItem* item = currentItem();
    if (!item) return false;
    QRectF rect = item->itemRect();
    if (marginFrames > 0) {
        const int margin = frameToX(marginFrames);
        // Moving the left edge keeps the right one in place, and the reduced width then pulls in
        // the right edge, so both sides lose the margin. A clip at x 40 with width 80 and a margin
        // of 2 frames accepts 48 to 112, ends included.
        rect.setLeft(rect.left() + margin);
        rect.setWidth(rect.width() - margin);
    }
    // The pointer borrows the clip's own top as its y, so in effect x decides the answer.
    const QPointF pointer(mTimePointerX, static_cast<int>(rect.top()));
    return rect.left() <= pointer.x() && pointer.x() <= rect.right() && rect.top() <= pointer.y() &&
           pointer.y() <= rect.bottom();
}

// Leaves mTimePointerX alone; only setTimePointerX() moves the pointer.
void TrackControllerManager::setCurrentFramePosition(int frame) {
    StandInCalls::record(QStringLiteral("TrackControllerManager::setCurrentFramePosition(%1)").arg(frame));
}

void TrackControllerManager::selectItem(const QString& uuid) {
    StandInCalls::record(QStringLiteral("TrackControllerManager::selectItem(%1)").arg(uuid));
    // The old clip has to be unmarked before the uuid changes, since currentItem() looks it up by
    // that uuid. An unknown uuid clears the selection, and selecting the same clip again marks it
    // anew.
    if (TrackControllerItem* previous = currentItem()) previous->setCurrent(false);
    mCurrentUuid = mItemsByUuid.count(uuid) ? uuid : QString();
    if (TrackControllerItem* current = currentItem()) current->setCurrent(true);
    mCurrentTransition = nullptr;
}

void TrackControllerManager::selectTransition(TrackTransitionItem* transition) {
    record("selectTransition");
    mCurrentTransition = transition;
    ProjectModel::instance()->showSettingPanel(13);
}

void TrackControllerManager::selectKeyFrame(TrackKeyFrameItem* keyFrame) {
    record("selectKeyFrame");
    // Selecting the same key frame again does not reopen the panel, and null clears the selection
    // without showing one.
    if (keyFrame == mCurrentKeyFrame) return;
    mCurrentKeyFrame = keyFrame;
    if (keyFrame) ProjectModel::instance()->showSettingPanel(14);
}

TrackTransitionItem* TrackControllerManager::currentTransition() const {
    return mCurrentTransition;
}

TrackKeyFrameItem* TrackControllerManager::currentKeyFrame() const {
    return mCurrentKeyFrame;
}

TrackTransitionItem* TrackControllerManager::transitionItemOf(TrackControllerItem* item) const {
    const auto found = mTransitionItems.find(item);
    return found == mTransitionItems.end() ? nullptr : found->second;
}

int TrackControllerManager::draggingType() const {
    return mDraggingType;
}

void TrackControllerManager::setDraggingType(int kind) {
    StandInCalls::record(QStringLiteral("TrackControllerManager::setDraggingType(%1)").arg(kind));
    mDraggingType = kind;
}

void TrackControllerManager::relayoutItems() {
    record("relayoutItems");
}

int TrackControllerManager::addKeyFrameAtCurrentTime() {
    record("addKeyFrameAtCurrentTime");
    TrackControllerItem* item = currentItem();
    const int kind = item ? item->contentType() : 0;
    if (kind != TrackContentMedia && kind != TrackContentSticker && kind != TrackContentText) return -1;
    // Also turns away a missing item before it is used below. The margin of 2 frames takes 8
    // pixels off each side, so a clip shorter than 4 frames can never pass.
    if (!isTimePointerInCurrentItem(2)) return -1;
    auto* model = dynamic_cast<TrackItemModel*>(item->itemModel());
    KYEdit::KYZURenderTrack* track = model ? model->track() : nullptr;
    if (!track) return -1;
    const ProjectModel& project = *ProjectModel::instance();
    // The time is measured from the track's source start, in milliseconds, with the fraction cut
    // off. Frame 45 at 30 frames a second with a source start of 0.5 gives 1000. The cast to
    // double keeps the division from losing part of a second.
    const int ms = static_cast<int>(
        (static_cast<double>(project.currentFrame()) / project.fps() - track->sourceStart()) * 1000.0);
    model->writeKeyFrame(ms);
    return ms;
}

// Recorded only; the clip tables stay as they were, as with the delete, split and freeze calls
// below.
void TrackControllerManager::duplicateCurrentItem() {
    record("duplicateCurrentItem");
}

void TrackControllerManager::deleteCurrentItem() {
    record("deleteCurrentItem");
}

void TrackControllerManager::splitCurrentItem() {
    record("splitCurrentItem");
}

void TrackControllerManager::freezeFrameAtCurrentTime() {
    record("freezeFrameAtCurrentTime");
}

void TrackControllerManager::attachTransition(TrackControllerItem* item, const QString& path) {
    record("attachTransition");
    auto* media = item ? dynamic_cast<AssetTrackItemModel*>(item->itemModel()) : nullptr;
    if (!media) return;
    media->setTransition(path);
    // The model is asked after the path is set, so a block appears only if it holds a transition.
    // A clip that already has a block keeps it when its path changes.
    if (media->hasTransition() && !transitionItemOf(item)) {
        mTransitionItems.emplace(item, new TrackTransitionItem(item));
    }
}

void TrackControllerManager::removeTransitionOf(TrackControllerItem* item) {
    record("removeTransitionOf");
    if (auto* media = item ? dynamic_cast<AssetTrackItemModel*>(item->itemModel()) : nullptr) {
        // The model is cleared first and on its own, so a transition without a block is removed as
        // well.
        media->setTransition(QString());
    }
    const auto found = mTransitionItems.find(item);
    if (found == mTransitionItems.end()) return;
    // The current transition must be dropped before its block is deleted, or currentTransition()
    // would return a dead pointer.
    if (mCurrentTransition == found->second) mCurrentTransition = nullptr;
    delete found->second;
    mTransitionItems.erase(found);
}

namespace {

// The covering clips of the filter (or effect) rows, top to bottom and in
// uuid order within a row, for a media clip.
template <class Visit>
void forEachCoveringClip(const TrackControllerManager& timeline, int kind, ItemModel* mediaClip,
                         Visit visit) {
    auto* media = dynamic_cast<TrackItemModel*>(mediaClip);
    // Text and sticker clips can pass the cast too, so the type check limits covering to media
    // clips.
    if (!media || media->type() != TrackContentMedia) return;
    // Runs over the live row and clip lists, so a visitor must not add or remove rows or clips.
    for (TrackControllerObject* row : timeline.rowsOfType(kind)) {
        for (const auto& entry : row->items()) {
            auto* covering =
                entry.second ? dynamic_cast<CoveringItemModel*>(entry.second->itemModel()) : nullptr;
            if (covering) visit(*covering, *media);
        }
    }
}

void reapply(CoveringItemModel& covering, TrackItemModel& media) {
    // A covering clip that is applied but no longer overlaps is updated too, so updateClip() gets
    // to handle a media clip that has moved away from it.
    if (covering.isAppliedTo(media.track()) || covering.overlaps(&media)) covering.updateClip(&media);
}

void takeOff(CoveringItemModel& covering, TrackItemModel& media) {
    // Goes by what is applied and not by overlap, so a covering that has since moved away is still
    // taken off.
    if (covering.isAppliedTo(media.track())) covering.removeFrom(&media);
}

}  // namespace

void TrackControllerManager::removeEffectsFromItem(ItemModel* mediaClip) {
    record("removeEffectsFromItem");
    forEachCoveringClip(*this, TrackContentEffect, mediaClip, takeOff);
}

void TrackControllerManager::removeFiltersFromItem(ItemModel* mediaClip) {
    record("removeFiltersFromItem");
    forEachCoveringClip(*this, TrackContentFilter, mediaClip, takeOff);
}

void TrackControllerManager::applyEffectsToItem(ItemModel* mediaClip) {
    record("applyEffectsToItem");
    forEachCoveringClip(*this, TrackContentEffect, mediaClip, reapply);
}

void TrackControllerManager::applyFiltersToItem(ItemModel* mediaClip) {
    record("applyFiltersToItem");
    forEachCoveringClip(*this, TrackContentFilter, mediaClip, reapply);
}

}  // namespace KYZUVideoEngine::Cutbench
