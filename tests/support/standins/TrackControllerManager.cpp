// Test stand-in of the timeline's clip controller manager. It keeps the
// clips a test registers in itemMap(), the current clip and the time
// pointer, converts frames at the ruler's first scale (4 pixels a frame),
// answers isTimePointerInCurrentItem as its owner describes it, and records
// every other call the editor makes. The timeline issue deletes this file
// when it builds the class.
#include "editor/view/TrackControllerManager.h"

#include <QRectF>

#include "editor/model/TrackContentType.h"
#include "editor/view/TrackControllerItem.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

using kytest::StandInCalls;

namespace {

constexpr int kPixelsPerFrame = 4;

void record(const char* call) {
    StandInCalls::record(QStringLiteral("TrackControllerManager::") + call);
}

}  // namespace

TrackControllerManager::TrackControllerManager() = default;

TrackControllerManager::~TrackControllerManager() = default;

TrackControllerItem* TrackControllerManager::currentItem() const {
    const auto found = mItemsByUuid.find(mCurrentUuid);
    return mCurrentUuid.isEmpty() || found == mItemsByUuid.end() ? nullptr : found->second;
}

ItemModel* TrackControllerManager::currentVisualModel() const {
    TrackControllerItem* item = currentItem();
    if (!item) return nullptr;
    const int kind = item->contentType();
    const bool visual = kind == TrackContentMedia || kind == TrackContentText || kind == TrackContentSticker;
    return visual ? item->itemModel() : nullptr;
}

std::map<QString, TrackControllerItem*>& TrackControllerManager::itemMap() {
    return mItemsByUuid;
}

int TrackControllerManager::timePointerX() const {
    return mTimePointerX;
}

void TrackControllerManager::setTimePointerX(int x) {
    mTimePointerX = x;
}

int TrackControllerManager::zoomLevel() const {
    return 9;
}

int TrackControllerManager::frameToX(int frame) const {
    return frame * kPixelsPerFrame;
}

int TrackControllerManager::frameToPosition(int frame) const {
    return frameToX(frame);
}

int TrackControllerManager::xToFrame(int x) const {
    return x / kPixelsPerFrame;
}

bool TrackControllerManager::isTimePointerInCurrentItem(int marginFrames) const {
    TrackControllerItem* item = currentItem();
    if (!item) return false;
    QRectF rect = item->itemRect();
    if (marginFrames > 0) {
        const int margin = frameToX(marginFrames);
        rect.setLeft(rect.left() + margin);
        rect.setWidth(rect.width() - margin);
    }
    const QPointF pointer(mTimePointerX, static_cast<int>(rect.top()));
    return rect.left() <= pointer.x() && pointer.x() <= rect.right() && rect.top() <= pointer.y() &&
           pointer.y() <= rect.bottom();
}

void TrackControllerManager::setCurrentFramePosition(int frame) {
    StandInCalls::record(QStringLiteral("TrackControllerManager::setCurrentFramePosition(%1)").arg(frame));
}

void TrackControllerManager::selectItem(const QString& uuid) {
    StandInCalls::record(QStringLiteral("TrackControllerManager::selectItem(%1)").arg(uuid));
    if (TrackControllerItem* previous = currentItem()) previous->setCurrent(false);
    mCurrentUuid = mItemsByUuid.count(uuid) ? uuid : QString();
    if (TrackControllerItem* current = currentItem()) current->setCurrent(true);
}

void TrackControllerManager::relayoutItems() {
    record("relayoutItems");
}

int TrackControllerManager::addKeyFrameAtCurrentTime() {
    record("addKeyFrameAtCurrentTime");
    return -1;
}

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

void TrackControllerManager::removeEffectsFromItem(ItemModel* /*mediaClip*/) {
    record("removeEffectsFromItem");
}

void TrackControllerManager::removeFiltersFromItem(ItemModel* /*mediaClip*/) {
    record("removeFiltersFromItem");
}

void TrackControllerManager::applyEffectsToItem(ItemModel* /*mediaClip*/) {
    record("applyEffectsToItem");
}

void TrackControllerManager::applyFiltersToItem(ItemModel* /*mediaClip*/) {
    record("applyFiltersToItem");
}

}  // namespace KYZUVideoEngine::Cutbench
