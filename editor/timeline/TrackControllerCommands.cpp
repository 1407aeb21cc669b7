// The editing commands of the clip controller manager: the tool bar's key
// frame, copy, delete, split and freeze of the current clip, a media clip's
// transition, and the filter and effect clips kept on the media clips they
// cover. They hold no engine lock: the clip models and the rows take it for
// each of their own edits.
#include <QGraphicsScene>

#include "Render/Edit/KYZURenderTrack.h"
#include "editor/helper/FileTypes.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/CoveringItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackItemModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackKeyFrameItem.h"
#include "editor/timeline/TrackTransitionItem.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kKeyFrameMarginFrames = 2;
constexpr double kFreezeSeconds = 3.0;

ProjectModel& project() {
    return *ProjectModel::instance();
}

// Split and freeze cut the clip at the current frame, which must lie
// strictly inside it: anywhere else a part would have no length.
bool cutsInside(const ItemModel& model, int frame) {
    return model.startFrame() < frame && frame < model.startFrame() + model.durationFrames();
}

}  // namespace

int TrackControllerManager::addKeyFrameAtCurrentTime() {
    TrackControllerItem* item = currentItem();
    const int kind = item ? item->contentType() : 0;
    if (kind != TrackContentMedia && kind != TrackContentSticker && kind != TrackContentText) return -1;
    if (!isTimePointerInCurrentItem(kKeyFrameMarginFrames)) return -1;
    auto* model = dynamic_cast<TrackItemModel*>(item->itemModel());
    KYEdit::KYZURenderTrack* track = model ? model->track() : nullptr;
    if (!track) return -1;
    const double seconds = static_cast<double>(project().currentFrame()) / project().fps();
    const int ms = static_cast<int>((seconds - track->sourceStart()) * 1000.0);
    model->writeKeyFrame(ms);
    if (!item->keyFrameItems().count(ms)) {
        auto* marker = new TrackKeyFrameItem(ms, item);
        if (QGraphicsScene* scene = trackScene()) scene->addItem(marker);
        item->addKeyFrameItem(marker);
    }
    return ms;
}

bool TrackControllerManager::hasCurrentKeyFrame() const {
    return !mCurrentKeyFrame.isNull();
}

bool TrackControllerManager::deleteCurrentKeyFrame() {
    TrackKeyFrameItem* marker = mCurrentKeyFrame;
    TrackControllerItem* item = marker ? marker->owner() : nullptr;
    if (!item) return false;
    const int ms = marker->timeMs();
    selectKeyFrame(nullptr);
    if (auto* model = dynamic_cast<TrackItemModel*>(item->itemModel())) model->deleteKeyFrame(ms);
    item->removeKeyFrameItem(ms);
    item->layKeyFrameItems();
    project().refreshCurrentFrame();
    project().updateCanvasEditor();
    TrackControllerItem* current = currentItem();
    project().showSettingPanelForType(current ? current->contentType() : 0);
    return true;
}

void TrackControllerManager::deleteCurrentSelection() {
    if (!deleteCurrentKeyFrame()) deleteCurrentItem();
}

void TrackControllerManager::duplicateCurrentItem() {
    TrackControllerItem* item = currentItem();
    if (!item) return;
    auto* copy = new TrackControllerItem(*item);
    TrackControllerObject* row = item->trackObject();
    moveItemToNewRowBeside(copy, row ? row->uuid() : QString(), 0);
    copy->updateFromModel();
}

// A transition belongs to the join it sits on: the clip before a deleted
// clip loses the transition into it, in the engine too, unless the next
// clip still meets it.
void TrackControllerManager::deleteCurrentItem() {
    TrackControllerItem* item = currentItem();
    if (!item) return;
    project().clearCanvasEditor();
    if (TrackControllerObject* row = item->trackObject()) {
        const QString rowUuid = row->uuid();
        deleteItemFromRow(rowUuid, item->uuid());
        if (TrackControllerObject* left = findRow(rowUuid)) {
            left->pruneTransitions();
            left->refreshItems();
        }
    }
    project().refreshCurrentFrame();
    project().showSettingPanelForType(0);
    selectItem(QString());
}

TrackControllerItem* TrackControllerManager::cloneIntoRow(TrackControllerItem* item) {
    auto* clone = new TrackControllerItem(*item);
    if (TrackControllerObject* row = item->trackObject()) row->addItem(clone);
    return clone;
}

// The second part ends at the clip's own end, so that it meets the next
// clip as the clip did, and takes the clip's transition into it along.
void TrackControllerManager::splitCurrentItem() {
    TrackControllerItem* item = currentItem();
    ItemModel* model = item ? item->itemModel() : nullptr;
    const int t = project().currentFrame();
    if (!model || !cutsInside(*model, t)) return;
    const int s = model->startFrame();
    const double ownEnd = model->startTime() + item->ownLength();
    const int offset = model->sourceOffsetFrames();
    TrackControllerItem* second = cloneIntoRow(item);
    ItemModel* rest = second->itemModel();
    handOverTransition(item, second);
    model->setDurationFrames(t - s);
    rest->setSourceOffsetFrames(offset + t - s);
    rest->setStartFrame(t);
    rest->setDuration(ownEnd - rest->startTime());
    second->updateSourceWidth(true);
    item->updateFromModel();
    second->updateFromModel();
    if (TrackControllerObject* row = item->trackObject()) row->orderGroupByStart();
}

// The still takes 3 s of the row: the remainder and every clip after the
// clip move later by them, so that nothing is covered.
void TrackControllerManager::freezeFrameAtCurrentTime() {
    TrackControllerItem* item = currentItem();
    auto* model = item ? dynamic_cast<AssetTrackItemModel*>(item->itemModel()) : nullptr;
    const int t = project().currentFrame();
    if (!model || !isVideoFile(model->path()) || !cutsInside(*model, t)) return;
    const int s = model->startFrame();
    const double ownEnd = model->startTime() + item->ownLength();
    const int offset = model->sourceOffsetFrames();
    TrackControllerObject* row = item->trackObject();
    const std::vector<TrackControllerItem*> following =
        row ? row->clipsAfter(item) : std::vector<TrackControllerItem*>();
    TrackControllerItem* still = cloneIntoRow(item);
    if (auto* frozen = dynamic_cast<AssetTrackItemModel*>(still->itemModel())) {
        frozen->setFreezeTime(t);
        frozen->setStartFrame(t);
        frozen->setDuration(kFreezeSeconds);
    }
    still->updateSourceWidth(true);
    TrackControllerItem* remainder = cloneIntoRow(item);
    ItemModel* rest = remainder->itemModel();
    handOverTransition(item, remainder);
    model->setDurationFrames(t - s);
    if (row) row->shiftClips(following, kFreezeSeconds);
    rest->setSourceOffsetFrames(offset + t - s);
    rest->setStartFrame(t + static_cast<int>(kFreezeSeconds) * project().fps());
    rest->setDuration(ownEnd - ItemModel::secondsOf(t));
    remainder->updateSourceWidth(true);
    item->updateFromModel();
    remainder->updateFromModel();
    still->updateFromModel();
    if (row) row->refreshItems();
    // The project grew by the still: the redraw shows the viewer its length.
    project().refreshCurrentFrame();
}

// A media clip's transition belongs to the join at its end, which the last
// part of a cut has now: the transition and its block go there.
void TrackControllerManager::handOverTransition(TrackControllerItem* first, TrackControllerItem* last) {
    auto* from = dynamic_cast<AssetTrackItemModel*>(first->itemModel());
    auto* to = dynamic_cast<AssetTrackItemModel*>(last->itemModel());
    if (!from || !to || !from->hasTransition()) return;
    from->handTransitionTo(*to);
    removeTransitionOf(first);
    addTransitionBlock(last);
}

void TrackControllerManager::addTransitionBlock(TrackControllerItem* item) {
    auto* media = dynamic_cast<AssetTrackItemModel*>(item->itemModel());
    if (transitionItemOf(item) || !media || !media->hasTransition()) return;
    auto* block = new TrackTransitionItem(item);
    if (QGraphicsScene* scene = trackScene()) scene->addItem(block);
    mTransitionItems[item] = block;
}

void TrackControllerManager::attachTransition(TrackControllerItem* item, const QString& path) {
    if (!item) return;
    auto* media = dynamic_cast<AssetTrackItemModel*>(item->itemModel());
    if (!media) return;
    media->setTransition(path);
    addTransitionBlock(item);
    if (TrackControllerObject* row = item->trackObject()) row->refreshItems();
}

// A clip that stays on its row is laid out again: without its transition
// it ends where its track ends now. A clip on its way out of its row (being
// deleted, or re-rowed) is left to what takes it.
void TrackControllerManager::removeTransitionOf(TrackControllerItem* item) {
    if (!item) return;
    if (auto* media = dynamic_cast<AssetTrackItemModel*>(item->itemModel())) media->setTransition(QString());
    if (const auto found = mTransitionItems.find(item); found != mTransitionItems.end()) {
        TrackTransitionItem* block = found->second;
        mTransitionItems.erase(found);
        if (block == mCurrentTransition) mCurrentTransition = nullptr;
        if (block->scene()) block->scene()->removeItem(block);
        delete block;
    }
    if (TrackControllerObject* row = item->trackObject(); row && row->holds(item)) item->updateFromModel();
}

namespace {

// The covering clips of the filter (or effect) rows, top to bottom and in
// uuid order within a row, with a media clip's model.
template <class Visit>
void forEachCoveringClip(const TrackControllerManager& timeline, int kind, ItemModel* mediaClip,
                         Visit visit) {
    auto* media = dynamic_cast<AssetTrackItemModel*>(mediaClip);
    if (!media) return;
    for (TrackControllerObject* row : timeline.rowsOfType(kind)) {
        for (const auto& entry : row->items()) {
            auto* covering =
                entry.second ? dynamic_cast<CoveringItemModel*>(entry.second->itemModel()) : nullptr;
            if (covering) visit(*covering, *media);
        }
    }
}

void reapply(CoveringItemModel& covering, AssetTrackItemModel& media) {
    if (covering.isAppliedTo(media.track()) || covering.overlaps(&media)) covering.updateClip(&media);
}

void takeOff(CoveringItemModel& covering, AssetTrackItemModel& media) {
    if (covering.isAppliedTo(media.track())) covering.removeFrom(&media);
}

}  // namespace

void TrackControllerManager::applyCoveringClipsTo(ItemModel* mediaClip) {
    forEachCoveringClip(*this, TrackContentFilter, mediaClip, reapply);
    forEachCoveringClip(*this, TrackContentEffect, mediaClip, reapply);
}

void TrackControllerManager::removeCoveringClipsFrom(ItemModel* mediaClip) {
    forEachCoveringClip(*this, TrackContentFilter, mediaClip, takeOff);
    forEachCoveringClip(*this, TrackContentEffect, mediaClip, takeOff);
}

}  // namespace KYZUVideoEngine::Cutbench
