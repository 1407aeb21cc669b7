// Test stand-in of a timeline row: the row's kind, its clip items by uuid
// and, for media, audio, text and sticker rows, a real engine track group,
// made and deleted under the engine lock as its owner describes. Rows given
// to the clip controller stand-in (addRowOnTop) are owned and deleted by
// it. The timeline issue deletes this file when it builds the class.
#include "editor/view/TrackControllerObject.h"

#include <QUuid>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/TrackControllerItem.h"
#include "editor/view/TrackControllerManager.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Only these four kinds get an engine group. For a row of another kind mGroupUuid stays empty, so
// trackGroup() gives null and the destructor has no group to delete.
bool hasEngineGroup(int kind) {
    return kind == TrackContentMedia || kind == TrackContentAudio || kind == TrackContentText ||
           kind == TrackContentSticker;
}

}  // namespace

TrackControllerObject::TrackControllerObject(int groupIndex, int kind)
    : mKind(kind), mHeight(kind == TrackContentMedia ? 50 : 35), mUuid(QUuid::createUuid().toString()) {
    setZValue(1);
    createTrackGroup(groupIndex);
}

// Clips go first, while the row is still whole, then the engine group under the lock. The group
// step is skipped when trackGroup() finds none, as for a kind without a group or when the project
// has no edit manager.
TrackControllerObject::~TrackControllerObject() {
    clearItems();
    if (trackGroup()) {
        EditManagerLock lock;
        if (lock.editManager()) lock.editManager()->deleteGroup(mGroupUuid);
        mGroupUuid.clear();
    }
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

void TrackControllerObject::createTrackGroup(int index) {
    // A second call keeps the group the row already has, so a row never owns two.
    if (!hasEngineGroup(mKind) || !mGroupUuid.empty()) return;
    EditManagerLock lock;
    // Without an edit manager the uuid stays empty, and a later call can still make the group.
    if (!lock.editManager()) return;
    mGroupUuid = lock.editManager()->addGroupAtIndex(index)->uuid();
}

// The row stores only the group's uuid and looks the pointer up on each call, so it holds no
// engine pointer of its own.
KYEdit::KYZUTrackGroup* TrackControllerObject::trackGroup() const {
    if (mGroupUuid.empty()) return nullptr;
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    return manager ? manager->group(mGroupUuid) : nullptr;
}

// The same pointer goes into the row's map and into the manager's map of items, so whoever deletes
// a clip has to clear both, as deleteItem() and clearItems() do.
void TrackControllerObject::addItem(TrackControllerItem* item) {
    kytest::StandInCalls::record(QStringLiteral("TrackControllerObject::addItem"));
    mItems.emplace(item->uuid(), item);
    ProjectModel::instance()->trackControllerManager()->itemMap().emplace(item->uuid(), item);
    item->setTrackObject(this);
}

// Takes the clip out of this row only: it is not deleted, and it stays in the manager's map.
void TrackControllerObject::removeItem(const QString& itemUuid) {
    mItems.erase(itemUuid);
}

void TrackControllerObject::deleteItem(const QString& itemUuid) {
    const auto found = mItems.find(itemUuid);
    if (found == mItems.end() || !found->second) return;
    // Leaves the manager's map before the delete, so a lookup there can't return a dead pointer.
    ProjectModel::instance()->trackControllerManager()->itemMap().erase(itemUuid);
    delete found->second;
    mItems.erase(found);
}

void TrackControllerObject::clearItems() {
    std::map<QString, TrackControllerItem*> items;
    // With the map swapped into a local one, mItems is already empty while the clips are deleted,
    // and a change to mItems from a clip's destructor can't upset the loop.
    items.swap(mItems);
    for (const auto& [id, item] : items) {
        if (!item) continue;
        ProjectModel::instance()->trackControllerManager()->itemMap().erase(id);
        delete item;
    }
}

// The map is sorted by uuid, not by time, so all clips are scanned for the smallest start after
// this one's. With starts 0, 5 and 2, the clip after 0 is the one at 2. A clip with the same start
// is passed over, and the last clip gives null.
TrackControllerItem* TrackControllerObject::nextItem(const QString& itemUuid) const {
    const auto self = mItems.find(itemUuid);
    if (self == mItems.end() || !self->second || !self->second->itemModel()) return nullptr;
    const double start = self->second->itemModel()->startTime();
    TrackControllerItem* next = nullptr;
    for (const auto& [id, item] : mItems) {
        if (!item || !item->itemModel() || item->itemModel()->startTime() <= start) continue;
        if (!next || item->itemModel()->startTime() < next->itemModel()->startTime()) next = item;
    }
    return next;
}

QRectF TrackControllerObject::boundingRect() const {
    return QRectF(0, mY, 100000, mHeight + mGap);
}

void TrackControllerObject::paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/,
                                  QWidget* /*widget*/) {}

}  // namespace KYZUVideoEngine::Cutbench
