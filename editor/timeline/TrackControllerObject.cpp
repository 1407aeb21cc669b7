/*
 * Implements one row of the timeline: a painted band that owns its clip items, a header widget
 * and, for media, audio, text and sticker rows, a track group in the engine. Clips enter through
 * addItem, which also records them in the timeline's item map shared by the rows. Changes to start
 * times go to the models first; refreshItems then updates the items and puts a media row's engine
 * tracks in order of start. The vertical place is computed from the timeline's row lists and the
 * row's index within its kind, so both must be current before relayout.
 */
#include "editor/timeline/TrackControllerObject.h"

#include <cmath>

#include <QGraphicsScene>
#include <QPainter>
#include <QUuid>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/helper/Theme.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackItemModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackSettingListWidget.h"
#include "editor/timeline/TrackSettingWidgetItem.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QColor kShownColor(30, 30, 30, 255);
constexpr int kFirstRowY = 50;
constexpr int kGap = 10;
// Must stay twice kGap: layoutY adds one more kGap for each row of the dragged kind, which is the
// difference between the two gaps.
constexpr int kDraggedGap = 20;
// A row's width while it is in no scene.
constexpr int kLoneWidth = 100000;

TrackControllerManager& timeline() {
    return *TrackControllerManager::instance();
}

// Rows of other kinds keep an empty mGroupUuid, so trackGroup gives null for them and
// trackGroupIndex gives 0.
bool hasEngineGroup(int kind) {
    return kind == TrackContentMedia || kind == TrackContentAudio || kind == TrackContentText ||
           kind == TrackContentSticker;
}

// A null model or one of another type is ignored, because both casts then give null.
void setVolumeOf(ItemModel* model, int percent) {
    if (auto* media = dynamic_cast<AssetTrackItemModel*>(model)) {
        media->setVolume(percent);
    } else if (auto* audio = dynamic_cast<AudioTrackItemModel*>(model)) {
        audio->setVolume(percent);
    }
}

// An item without a model counts as starting at 0, so the searches and the sort below need no
// check of their own.
double startOf(const TrackControllerItem* item) {
    return item->itemModel() ? item->itemModel()->startTime() : 0.0;
}

}  // namespace

// The height plus kGap has to equal rowSpan of the kind, 50 + 10 = 60 for media and 35 + 10 = 45
// for the rest, or stacked rows would overlap or drift apart.
TrackControllerObject::TrackControllerObject(int groupIndex, int kind)
    : mKind(kind),
      mColor(kShownColor),
      mHeight(kind == TrackContentMedia ? 50 : 35),
      mUuid(QUuid::createUuid().toString()) {
    setZValue(1);
    createTrackGroup(groupIndex);
    TrackSettingListWidget* column = ProjectModel::instance()->trackSettingListWidget();
    mHeader = new TrackSettingWidgetItem(kind, column ? column->mContentWidget : nullptr);
    mHeader->setAudioControlsVisible(kind == TrackContentMedia || kind == TrackContentAudio);
    // Without a column (a timeline under test) the header stays an unshown
    // widget rather than a window of its own.
    if (column) mHeader->show();
    mHeader->setFixedHeight(mHeight);
    connect(mHeader, &TrackSettingWidgetItem::signal_audioChange, this, &TrackControllerObject::applyVolume);
    connect(mHeader, &TrackSettingWidgetItem::signal_visibleChange, this, &TrackControllerObject::applyShown);
    setAcceptHoverEvents(true);
}

// Deletes the clips first, then the engine group, then the header. clearItems erases from the
// timeline's item map, so the manager has to outlive its rows.
TrackControllerObject::~TrackControllerObject() {
    clearItems();
    if (trackGroup()) {
        EditManagerLock lock;
        if (lock.editManager()) lock.editManager()->deleteGroup(mGroupUuid);
        mGroupUuid.clear();
    }
    delete mHeader;
}

int TrackControllerObject::rowSpan(int kind) {
    return kind == TrackContentMedia ? 60 : 45;
}

int TrackControllerObject::kind() const {
    return mKind;
}

QString TrackControllerObject::uuid() const {
    return mUuid;
}

std::map<QString, TrackControllerItem*>& TrackControllerObject::items() {
    return mItems;
}

int TrackControllerObject::height() const {
    return mHeight;
}

int TrackControllerObject::gap() const {
    return mGap;
}

bool TrackControllerObject::isShown() const {
    return mShown;
}

std::string TrackControllerObject::groupUuid() const {
    return mGroupUuid;
}

void TrackControllerObject::setColor(const QColor& color) {
    mColor = color;
}

void TrackControllerObject::setRowIndex(int index) {
    mRowIndex = index;
}

// Takes effect at the next relayout, where layoutY multiplies it by the row span.
void TrackControllerObject::setKindIndex(int index) {
    mKindIndex = index;
}

// ---- engine group ----

void TrackControllerObject::createTrackGroup(int index) {
    // A second call changes nothing once a group exists. Without an edit manager the uuid stays
    // empty and the row works without a group.
    if (!hasEngineGroup(mKind) || !mGroupUuid.empty()) return;
    EditManagerLock lock;
    if (KYEdit::KYZUEditManager* manager = lock.editManager()) {
        mGroupUuid = manager->addGroupAtIndex(index)->uuid();
    }
}

// The group is looked up by uuid on each call and no pointer is kept. Callers must expect null,
// for a kind without a group as well as for a project without an edit manager.
KYEdit::KYZUTrackGroup* TrackControllerObject::trackGroup() const {
    if (mGroupUuid.empty()) return nullptr;
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    return manager ? manager->group(mGroupUuid) : nullptr;
}

// The result 0 also stands for "no group" and "not found", so it does not prove that the row's
// group is the first one.
int TrackControllerObject::trackGroupIndex() const {
    EditManagerLock lock;
    KYEdit::KYZUEditManager* manager = lock.editManager();
    KYEdit::KYZUTrackGroup* group = trackGroup();
    if (!manager || !group) return 0;
    const std::vector<KYEdit::KYZUTrackGroup*> groups = manager->groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] == group) return static_cast<int>(i);
    }
    return 0;
}

// ---- items ----

void TrackControllerObject::addItem(TrackControllerItem* item) {
    const QString id = item->uuid();
    mItems.emplace(id, item);
    // removeItem leaves the entry in this map while deleteItem and clearItems erase it, which is
    // how a clip coming from another row is told from a new one.
    std::map<QString, TrackControllerItem*>& known = timeline().itemMap();
    if (!known.count(id)) {
        known.emplace(id, item);
        // A new clip takes the row's volume; one moving between rows keeps its own.
        if (mHeader && (mKind == TrackContentMedia || mKind == TrackContentAudio)) {
            setVolumeOf(item->itemModel(), mHeader->volume());
        }
    }
    item->setRowY(mY);
    item->setTrackObject(this);
    if (QGraphicsScene* own = scene()) {
        // A clip that changes scenes is taken out of the old one before the new one takes it over.
        // While the row itself is in no scene, the clip's scene is left as it is.
        if (item->scene() != own) {
            if (item->scene()) item->scene()->removeItem(item);
            own->addItem(item);
        }
        own->update();
    }
    refreshItems();
}

// Compares the pointer as well as the uuid, so another item object with the same uuid does not
// count as held.
bool TrackControllerObject::holds(const TrackControllerItem* item) const {
    if (!item) return false;
    const auto found = mItems.find(item->uuid());
    return found != mItems.end() && found->second == item;
}

// Only forgets the clip: the object, its place in the scene and its entry in the timeline's map
// remain, ready for addItem of another row. Use deleteItem to end the clip.
void TrackControllerObject::removeItem(const QString& itemUuid) {
    mItems.erase(itemUuid);
}

void TrackControllerObject::deleteItem(const QString& itemUuid) {
    const auto found = mItems.find(itemUuid);
    if (found == mItems.end() || !found->second) return;
    TrackControllerItem* item = found->second;
    // Both maps lose the entry before the delete, so nothing that runs during the item's
    // destruction can find it through them.
    mItems.erase(found);
    timeline().itemMap().erase(itemUuid);
    delete item;
}

void TrackControllerObject::clearItems() {
    std::map<QString, TrackControllerItem*> items;
    // The map is emptied before the first delete, so code run by a destructor sees an empty row
    // and cannot disturb this loop.
    items.swap(mItems);
    for (const auto& [id, item] : items) {
        if (!item) continue;
        timeline().itemMap().erase(id);
        delete item;
    }
}

// The order matters: media models take their times from the engine track first, then the items
// update from the models, and only then are the tracks sorted by those start times.
void TrackControllerObject::refreshItems() {
    for (const auto& entry : mItems) {
        TrackControllerItem* item = entry.second;
        if (!item) continue;
        if (item->contentType() == TrackContentMedia) {
            if (auto* media = dynamic_cast<TrackItemModel*>(item->itemModel())) media->syncTimesFromTrack();
        }
        item->updateFromModel();
    }
    orderGroupByStart();
}

TrackControllerItem* TrackControllerObject::itemAt(const QPointF& scenePoint) const {
    // Where clips overlap, the one with the lowest uuid wins, since the map is walked in key
    // order.
    for (const auto& entry : mItems) {
        if (entry.second && entry.second->itemRect().contains(scenePoint)) return entry.second;
    }
    return nullptr;
}

// Goes by the latest start, not the latest end: of clips at 0 to 10 and 4 to 6 it returns the
// second. The result is null for an empty row.
TrackControllerItem* TrackControllerObject::lastItem() const {
    TrackControllerItem* last = nullptr;
    for (const auto& entry : mItems) {
        if (entry.second && (!last || startOf(entry.second) > startOf(last))) last = entry.second;
    }
    return last;
}

TrackControllerItem* TrackControllerObject::nextItem(const QString& itemUuid) const {
    const auto own = mItems.find(itemUuid);
    if (own == mItems.end() || !own->second) return nullptr;
    const double start = startOf(own->second);
    TrackControllerItem* next = nullptr;
    for (const auto& entry : mItems) {
        TrackControllerItem* item = entry.second;
        // Clips with the same start are passed over. With starts 0, 4, 4 and 9, the next of the
        // clip at 0 is the first one at 4 in map order, and the next of either clip at 4 is the
        // one at 9.
        if (!item || !(startOf(item) > start)) continue;
        if (!next || startOf(item) < startOf(next)) next = item;
    }
    return next;
}

// Each item goes after the last one, from the back, that starts no later:
// equal starts keep the map's order.
std::vector<TrackControllerItem*> TrackControllerObject::itemsByStart() const {
    std::vector<TrackControllerItem*> sorted;
    for (const auto& entry : mItems) {
        TrackControllerItem* item = entry.second;
        if (!item) continue;
        auto at = sorted.end();
        while (at != sorted.begin() && startOf(*(at - 1)) > startOf(item)) --at;
        sorted.insert(at, item);
    }
    return sorted;
}

// A media clip is joined when the next clip of the row starts no later than
// its end less its transition.
std::vector<TrackControllerItem*> TrackControllerObject::joinedItems() const {
    std::vector<TrackControllerItem*> joined;
    if (mKind != TrackContentMedia) return joined;
    const std::vector<TrackControllerItem*> sorted = itemsByStart();
    // The last clip has no successor and so is never joined.
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        ItemModel* cur = sorted[i]->itemModel();
        ItemModel* next = sorted[i + 1]->itemModel();
        if (!cur || !next) continue;
        auto* media = dynamic_cast<AssetTrackItemModel*>(cur);
        const double overlap = media && media->hasTransition() ? media->transitionDuration() : 0.0;
        // For a clip from 0 to 5 with a transition of 1 second, the next clip must start at 4 or
        // earlier; without a transition, at 5 or earlier. The comparison has no tolerance, and two
        // clips with equal starts are not joined.
        if (next->startTime() > cur->startTime() && cur->endTime() - overlap >= next->startTime()) {
            joined.push_back(sorted[i]);
        }
    }
    return joined;
}

void TrackControllerObject::pruneTransitions() {
    if (mKind != TrackContentMedia) return;
    const std::vector<TrackControllerItem*> joined = joinedItems();
    // Collected first and removed afterwards, so that all clips are judged by the same layout and
    // mItems is not being walked while removeTransitionOf works.
    std::vector<TrackControllerItem*> losing;
    for (const auto& entry : mItems) {
        auto* media = entry.second ? dynamic_cast<AssetTrackItemModel*>(entry.second->itemModel()) : nullptr;
        if (media && media->hasTransition() &&
            std::find(joined.begin(), joined.end(), entry.second) == joined.end()) {
            losing.push_back(entry.second);
        }
    }
    for (TrackControllerItem* item : losing) timeline().removeTransitionOf(item);
    orderGroupByStart();
}

namespace {

std::vector<std::string> trackIdsOf(const std::vector<KYEdit::KYZUTrack*>& tracks) {
    std::vector<std::string> ids;
    for (KYEdit::KYZUTrack* track : tracks) ids.push_back(track->uuid());
    return ids;
}

}  // namespace

void TrackControllerObject::orderGroupByStart() {
    if (mKind != TrackContentMedia) return;
    std::vector<std::string> wanted;
    for (TrackControllerItem* item : itemsByStart()) {
        auto* visual = dynamic_cast<TrackItemModel*>(item->itemModel());
        KYEdit::KYZURenderTrack* track = visual ? visual->track() : nullptr;
        // A clip whose track still belongs to another group is left out, because this group can
        // only order its own tracks.
        if (track && track->groupId() == mGroupUuid) wanted.push_back(track->uuid());
    }
    // Most refreshes find the order kept and take no lock.
    KYEdit::KYZUTrackGroup* group = trackGroup();
    if (!group || trackIdsOf(group->tracks()) == wanted) return;
    ModelEditLock lock;
    if (!lock.editManager()) return;
    // The order is written from the front, the earliest start getting index 0.
    for (size_t i = 0; i < wanted.size(); ++i) group->moveTrackTo(wanted[i], static_cast<int>(i));
}

// ---- keeping the clips apart ----

std::vector<ClipSpan> TrackControllerObject::spansBut(const TrackControllerItem* left) const {
    // The clip passed in is left out so that it does not block its own place; with null, the spans
    // of all clips that have a model are returned.
    std::vector<ClipSpan> spans;
    for (const auto& entry : mItems) {
        if (entry.second && entry.second != left && entry.second->itemModel())
            spans.push_back(entry.second->ownSpan());
    }
    return spans;
}

std::vector<TrackControllerItem*> TrackControllerObject::clipsAfter(const TrackControllerItem* item) const {
    std::vector<TrackControllerItem*> after;
    if (!item) return after;
    const double start = startOf(item);
    for (TrackControllerItem* clip : itemsByStart()) {
        // Clips starting within the tolerance of the item's own start count as simultaneous and
        // are not returned, so shifting the followers leaves them in place.
        if (clip != item && startOf(clip) > start + kRowSpanTolerance) after.push_back(clip);
    }
    return after;
}

// From the last clip back, so that no clip passes over the next one on its
// way.
void TrackControllerObject::shiftClips(const std::vector<TrackControllerItem*>& clips, double seconds) {
    if (clips.empty()) return;
    {
        ModelEditLock lock;
        // This direction suits a shift to the right. Moving clips at 5 to 8 and 8 to 10 by 2
        // seconds puts the second at 10 first, which frees the space for the first at 7 to 10.
        for (auto clip = clips.rbegin(); clip != clips.rend(); ++clip) {
            if (ItemModel* model = (*clip)->itemModel()) model->setStartTime(model->startTime() + seconds);
        }
    }
    // Runs after the block has released the lock, since orderGroupByStart may take a ModelEditLock
    // itself.
    refreshItems();
}

// Call it after the clip has grown, with the end it had before: a shown end of 12 and a former end
// of 10 move the followers by 2 seconds. A clip that became shorter moves nothing, so the gap
// stays.
void TrackControllerObject::makeRoomAfter(const TrackControllerItem* item, double formerEnd) {
    if (!holds(item)) return;
    const double gained = item->shownEndTime() - formerEnd;
    if (gained > kRowSpanTolerance) shiftClips(clipsAfter(item), gained);
}

double TrackControllerObject::freeStartFor(const TrackControllerItem* item, double wanted) const {
    // The qualified name is needed, as the member of the same name hides the free function here.
    return Cutbench::freeStartFor(spansBut(item), wanted, item->ownLength());
}

void TrackControllerObject::giveFreePlace(TrackControllerItem* item) {
    ItemModel* model = item ? item->itemModel() : nullptr;
    if (!model || !holds(item)) return;
    const double start = freeStartFor(item, model->startTime());
    // A start already free within the tolerance ends the call here, without a model change or a
    // refresh.
    if (std::fabs(start - model->startTime()) <= kRowSpanTolerance) return;
    model->setStartTime(start);
    refreshItems();
}

// ---- layout ----

QRectF TrackControllerObject::rowRect() const {
    const qreal width = scene() ? scene()->sceneRect().width() : kLoneWidth;
    return QRectF(0, mY, width, mHeight + mGap);
}

// The header gets the same y as the band, so the column's content has to share the scene's
// vertical scale. The clips follow through reapplyY.
void TrackControllerObject::setY(int y) {
    mY = y;
    if (mHeader) mHeader->move(0, y);
    reapplyY();
}

void TrackControllerObject::reapplyY() {
    for (const auto& entry : mItems) {
        if (entry.second) entry.second->setRowY(mY);
    }
}

void TrackControllerObject::relayout() {
    // The gap depends on the kind being dragged, so rows need a relayout when a drag starts and
    // when it ends.
    mGap = timeline().draggingType() == mKind ? kDraggedGap : kGap;
    layoutY();
    if (scene()) scene()->update();
}

// Rows stack from y 50 in the display order of kinds; the dragged kind's
// rows are 10 pixels taller.
void TrackControllerObject::layoutY() {
    const TrackControllerManager& rows = timeline();
    const int dragging = rows.draggingType();
    int y = kFirstRowY;
    for (int kind : rows.displayKindOrder()) {
        if (kind == mKind) break;
        // Two media rows above, with nothing dragged, put the first row of the next kind at 50 + 2
        // * 60 = 170; while media is dragged it is at 190. A kind absent from the display order
        // would land below all listed rows.
        const int count = static_cast<int>(rows.rowsOfType(kind).size());
        y += count * rowSpan(kind) + (kind == dragging ? count * kGap : 0);
    }
    // Only the rows of the same kind above this one count, so index 0 adds nothing even during a
    // drag.
    y += mKindIndex * rowSpan(mKind) + (mKind == dragging ? mKindIndex * kGap : 0);
    setY(y);
}

QRectF TrackControllerObject::boundingRect() const {
    // The row moves by changing mY and not its item position, so the bounds cover the whole scene
    // and hold the band wherever it is drawn.
    return scene() ? scene()->sceneRect() : rowRect();
}

void TrackControllerObject::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                                  QWidget* /*widget*/) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(mColor);
    // Only mHeight is filled, which leaves the gap below the band unpainted although rowRect
    // includes it.
    painter->drawRect(QRectF(0, mY, rowRect().width(), mHeight));
}

// ---- header ----

void TrackControllerObject::applyVolume(int value) {
    // Rows whose header shows no audio controls ignore the signal.
    if (!mHeader || !mHeader->audioControlsVisible()) return;
    for (const auto& entry : mItems) {
        if (entry.second) setVolumeOf(entry.second->itemModel(), value);
    }
}

void TrackControllerObject::applyShown(bool visible) {
    mShown = visible;
    // A hidden row keeps its place and height and is just painted in the background color.
    mColor = visible ? kShownColor : backgroundColor();
    for (const auto& entry : mItems) {
        TrackControllerItem* item = entry.second;
        if (!item) continue;
        if (item->itemModel()) item->itemModel()->setEnabled(visible);
        // The current clip is deselected on showing as well as on hiding, first in the item and
        // then in the timeline.
        if (item->isCurrent()) {
            item->setCurrent(false);
            timeline().selectItem(QString());
        }
    }
    // Refreshed once after the loop, when all models of the row already have their new enabled
    // state.
    ProjectModel::instance()->refreshCurrentFrame();
    if (scene()) scene()->update();
}

}  // namespace KYZUVideoEngine::Cutbench
