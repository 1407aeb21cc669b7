/*
 * Keeps the timeline's rows, clips and selection, and passes changes between the scene, the
 * project model and the ruler's scale. The per-kind row lists are the source of the row order: the
 * overall list is rebuilt from them and gives rows the indexes they lay themselves out by. A new
 * row therefore enters its kind's list first and is registered afterwards, while a row being
 * removed leaves the lists and the uuid map before it is deleted. Moving a clip adds it to its
 * target row, then detaches it from the former one, which goes when it is left empty. Pixel and
 * frame conversions rest on the ruler and give 0 until a ruler view is set.
 */
#include "editor/timeline/TrackControllerManager.h"

#include <algorithm>
#include <cstdlib>

#include <QGraphicsScene>
#include <QRect>
#include <QScrollBar>

#include "editor/helper/TrackContentType.h"
#include "editor/model/ItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackItemModel.h"
#include "editor/timeline/TimelineWaveform.h"
#include "editor/timeline/TrackCenterLine.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackGraphicsView.h"
#include "editor/timeline/TrackKeyFrameItem.h"
#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "editor/widgets/DragStart.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Page numbers handed to the project model's showSettingPanel when a transition or a key-frame
// marker is selected.
constexpr int kTransitionPage = 13;
constexpr int kKeyFramePage = 14;
// The scene reaches this far past the content's last frame.
constexpr int kSceneTail = 200;
// The room of the ruler above the rows and of the scroll bar below.
constexpr int kContentMargin = 100;
// Rows may fill the view's height less this margin before the scene takes its height from them.
constexpr int kViewMargin = 40;

ProjectModel& project() {
    return *ProjectModel::instance();
}

// Does nothing when the row is not in the list, so it can be called for a row that was never
// placed.
void eraseRow(std::vector<TrackControllerObject*>& rows, TrackControllerObject* row) {
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
}

bool contains(const std::vector<TrackControllerObject*>& rows, TrackControllerObject* row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

}  // namespace

TrackControllerManager* TrackControllerManager::instance() {
    // Made on first use and never deleted. The project model and the drag start receive the
    // pointer while this static is still being initialised, so neither setter may call instance()
    // itself: entering the initialisation again on the same thread is undefined behaviour.
    static TrackControllerManager* const timeline = [] {
        auto* made = new TrackControllerManager();
        ProjectModel::instance()->setTimeline(made);
        DragStart::setTarget(made);
        return made;
    }();
    return timeline;
}

TrackControllerManager::TrackControllerManager() = default;

bool TrackControllerManager::isClipKind(int kind) {
    return kind == TrackContentMedia || kind == TrackContentAudio || kind == TrackContentText ||
           kind == TrackContentFilter || kind == TrackContentEffect || kind == TrackContentSticker;
}

// Rows are items of the tracks view's scene, which deletes them.
TrackControllerManager::~TrackControllerManager() = default;

// ---- registration and look-ups ----

void TrackControllerManager::setTrackView(TrackGraphicsView* view) {
    mTrackView = view;
}

void TrackControllerManager::setRulerView(TrackTimeLineView* view) {
    mRulerView = view;
}

TrackGraphicsView* TrackControllerManager::trackView() const {
    return mTrackView;
}

TrackTimeLineView* TrackControllerManager::rulerView() const {
    return mRulerView;
}

// Null until a tracks view is set; the layout methods test for that and then skip their scene
// work.
QGraphicsScene* TrackControllerManager::trackScene() const {
    return mTrackView ? mTrackView->scene() : nullptr;
}

TrackPainterTimeLine* TrackControllerManager::ruler() const {
    return mRulerView ? mRulerView->ruler() : nullptr;
}

// The selection is held as a uuid and looked up on each call, not kept as a pointer, so a clip
// that has left the map simply stops being current and gives null.
TrackControllerItem* TrackControllerManager::currentItem() const {
    if (mCurrentUuid.isEmpty()) return nullptr;
    const auto found = mItemsByUuid.find(mCurrentUuid);
    return found == mItemsByUuid.end() ? nullptr : found->second;
}

// Null for audio, filter and effect clips too, so a null result does not mean that nothing is
// selected; currentClipModel answers for those kinds as well.
ItemModel* TrackControllerManager::currentVisualModel() const {
    TrackControllerItem* item = currentItem();
    if (!item) return nullptr;
    const int kind = item->contentType();
    const bool visual = kind == TrackContentMedia || kind == TrackContentText || kind == TrackContentSticker;
    return visual ? item->itemModel() : nullptr;
}

int TrackControllerManager::currentClipKind() const {
    TrackControllerItem* item = currentItem();
    return item ? item->contentType() : 0;
}

ItemModel* TrackControllerManager::currentClipModel() const {
    TrackControllerItem* item = currentItem();
    return item ? item->itemModel() : nullptr;
}

// Goes row by row from the top media row down, so the order follows the display, unlike
// visualClipModels, which follows the uuids.
std::vector<ItemModel*> TrackControllerManager::mediaClipModels() const {
    std::vector<ItemModel*> models;
    for (TrackControllerObject* row : rowsOfType(TrackContentMedia)) {
        for (const auto& entry : row->items()) {
            if (entry.second && entry.second->itemModel()) models.push_back(entry.second->itemModel());
        }
    }
    return models;
}

// The order is that of the clip uuids, not of time or rows. A clip whose model is not a
// TrackItemModel is left out by the cast.
std::vector<TrackItemModel*> TrackControllerManager::visualClipModels() const {
    std::vector<TrackItemModel*> models;
    for (const auto& entry : mItemsByUuid) {
        const int kind = entry.second ? entry.second->contentType() : 0;
        if (kind != TrackContentMedia && kind != TrackContentText && kind != TrackContentSticker) continue;
        if (auto* model = dynamic_cast<TrackItemModel*>(entry.second->itemModel())) models.push_back(model);
    }
    return models;
}

// A mutable reference to the clip map itself, so what a caller adds or erases changes the
// look-ups, the selection and the relayout here.
std::map<QString, TrackControllerItem*>& TrackControllerManager::itemMap() {
    return mItemsByUuid;
}

const std::map<QString, TrackControllerObject*>& TrackControllerManager::rowMap() const {
    return mRowsByUuid;
}

const std::map<TrackControllerItem*, TrackTransitionItem*>& TrackControllerManager::transitionItems() const {
    return mTransitionItems;
}

// A kind that is not a clip kind, such as 0, gives the rows of all kinds in display order. The
// reference is to the live list, so copy it before doing anything that adds or removes rows.
const std::vector<TrackControllerObject*>& TrackControllerManager::rowsOfType(int kind) const {
    return isClipKind(kind) ? mRowsOfKind.at(kind) : mAllRows;
}

std::vector<int> TrackControllerManager::displayKindOrder() const {
    return mDisplayKindOrder;
}

// Counts from the top within the kind's rows, or within all rows for a kind that is no clip kind.
// An unknown row and a row of another kind both give -1.
int TrackControllerManager::rowIndex(const QString& rowUuid, int kind) const {
    TrackControllerObject* row = findRow(rowUuid);
    if (!row) return -1;
    const std::vector<TrackControllerObject*>& rows = rowsOfType(kind);
    const auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

TrackTransitionItem* TrackControllerManager::transitionItemOf(TrackControllerItem* item) const {
    const auto found = mTransitionItems.find(item);
    return found == mTransitionItems.end() ? nullptr : found->second;
}

int TrackControllerManager::draggingType() const {
    return mDraggingType;
}

int TrackControllerManager::timePointerX() const {
    return mTimePointerX;
}

void TrackControllerManager::setTimePointerX(int x) {
    mTimePointerX = x;
}

int TrackControllerManager::zoomLevel() const {
    TrackPainterTimeLine* scale = ruler();
    return scale ? scale->zoomLevel() : 0;
}

TrackControllerObject* TrackControllerManager::findRow(const QString& rowUuid) const {
    const auto found = mRowsByUuid.find(rowUuid);
    return found == mRowsByUuid.end() ? nullptr : found->second;
}

// ---- conversions ----

int TrackControllerManager::frameToX(int frame) const {
    TrackPainterTimeLine* scale = ruler();
    return scale ? scale->frameToX(frame) : 0;
}

int TrackControllerManager::frameToPosition(int frame) const {
    return frameToX(frame);
}

// Treats a length as the position of a frame counted from 0, so the width follows the ruler's
// scale.
int TrackControllerManager::clipWidth(int frames) const {
    return frameToPosition(frames);
}

QPixmap TrackControllerManager::waveformPicture(const QString& path) const {
    return timelineWaveform(path);
}

int TrackControllerManager::xToFrame(int x) const {
    TrackPainterTimeLine* scale = ruler();
    return scale ? scale->xToFrame(x) : 0;
}

// ---- time pointer ----

// Explicit bounds: on a clip narrower than twice the margin no x lies
// between the shifted edges.
bool TrackControllerManager::isTimePointerInCurrentItem(int marginFrames) const {
    TrackControllerItem* item = currentItem();
    if (!item) return false;
    const QRectF rect = item->itemRect();
    qreal left = rect.left();
    qreal right = rect.left() + rect.width();
    if (marginFrames > 0) {
        // The margin is given in frames and shrinks both ends by its width at the current scale. A
        // clip from x 100 to 130 with a 20 pixel margin leaves 120 to 110, which no pointer
        // position satisfies.
        const int margin = frameToX(marginFrames);
        left += margin;
        right -= margin;
    }
    const int top = static_cast<int>(rect.top());
    return left <= mTimePointerX && mTimePointerX <= right && rect.top() <= top &&
           top <= rect.top() + rect.height();
}

void TrackControllerManager::setCurrentFramePosition(int frame) {
    // The project model's frame is the pointer's: its redraws show it.
    project().setCurrentFrame(frame);
    // One x goes to both the pointer line over the rows and the ruler's marker, so the two show
    // the same place.
    const int x = frameToX(frame);
    if (mTrackView) mTrackView->timePointer()->setPosition(x);
    if (TrackPainterTimeLine* scale = ruler()) scale->setCurrentX(x);
}

void TrackControllerManager::moveTimePointerTo(int x) {
    if (mTrackView) mTrackView->timePointer()->moveTo(x);
}

void TrackControllerManager::moveRulerMarkerToFrame(int frame) {
    if (TrackPainterTimeLine* scale = ruler()) scale->moveTo(scale->frameToX(frame));
}

// ---- selection ----

void TrackControllerManager::selectItem(const QString& uuid) {
    if (uuid != mCurrentUuid) {
        // Another clip's selection ends the current marker's: the deletes
        // act on the clip selected last.
        selectKeyFrame(nullptr);
        // Must run before the uuid changes, since currentItem looks the clip up by it.
        if (TrackControllerItem* previous = currentItem()) previous->setCurrent(false);
        // An empty uuid means no clip is selected, and the canvas editor is cleared with it.
        if (uuid.isEmpty()) {
            mCurrentUuid.clear();
            project().clearCanvasEditor();
        } else if (const auto found = mItemsByUuid.find(uuid); found != mItemsByUuid.end()) {
            mCurrentUuid = uuid;
            found->second->setCurrent(true);
        }
    }
    mCurrentTransition = nullptr;
    // Runs on a repeated press of the same clip too, which brings its settings back after another
    // page was shown.
    if (TrackControllerItem* current = currentItem())
        project().showSettingPanelForType(current->contentType());
    project().updateToolButtons();
}

void TrackControllerManager::selectTransition(TrackTransitionItem* transition) {
    if (transition != mCurrentTransition) {
        if (mCurrentTransition) mCurrentTransition->setSelected(false);
        mCurrentTransition = transition;
        if (transition) transition->setSelected(true);
    }
    // A transition and a key-frame marker are not current together: selecting the one drops the
    // other.
    selectKeyFrame(nullptr);
    project().showSettingPanel(kTransitionPage);
}

// A press on the current marker shows its page again; null makes no
// marker current.
void TrackControllerManager::selectKeyFrame(TrackKeyFrameItem* keyFrame) {
    if (keyFrame != mCurrentKeyFrame) {
        if (mCurrentKeyFrame) mCurrentKeyFrame->setSelected(false);
        mCurrentKeyFrame = keyFrame;
        if (keyFrame) keyFrame->setSelected(true);
    } else if (!keyFrame) {
        // No marker was current and none becomes so, which leaves the tool buttons as they are.
        return;
    }
    if (keyFrame) project().showSettingPanel(kKeyFramePage);
    project().updateToolButtons();
}

TrackTransitionItem* TrackControllerManager::currentTransition() const {
    return mCurrentTransition;
}

TrackKeyFrameItem* TrackControllerManager::currentKeyFrame() const {
    return mCurrentKeyFrame;
}

// ---- rows ----

// The end of the kind's block in the engine's group list (audio first, then
// media, sticker and text), or the place next to a reference row's group.
int TrackControllerManager::groupIndexFor(int kind, const QString& refRowUuid, int below) const {
    // Only these three kinds have a computed place; for others the index is 0.
    if (kind != TrackContentMedia && kind != TrackContentText && kind != TrackContentSticker) return 0;
    if (refRowUuid.isEmpty()) {
        int index = 0;
        // Walks the kind order backwards, adding up rows until it meets the wanted kind, then adds
        // that kind's own rows and the audio rows. With 2 audio rows, 3 rows of the kinds passed
        // on the way and 1 row of this kind, the new group gets index 6. The count must be taken
        // before the new row enters the lists, or it would count itself.
        for (auto k = mGroupKindOrder.rbegin(); k != mGroupKindOrder.rend() && *k != kind; ++k) {
            index += static_cast<int>(rowsOfType(*k).size());
        }
        return index + static_cast<int>(rowsOfType(kind).size() + rowsOfType(TrackContentAudio).size());
    }
    TrackControllerObject* reference = findRow(refRowUuid);
    if (!reference) return 0;
    // The group list runs opposite to the display: a row shown above its reference comes one later
    // in it. Beside a reference at index 4, a row above gets 5 and a row below gets 4, pushing the
    // reference up.
    return reference->trackGroupIndex() + (below == 0 ? 1 : 0);
}

// Expects the row to be in its kind's list already: the overall list is rebuilt from those, and a
// row left out of them would get no index and no layout.
void TrackControllerManager::registerRow(TrackControllerObject* row) {
    rebuildRowLists();
    mRowsByUuid[row->uuid()] = row;
    if (QGraphicsScene* scene = trackScene(); scene && row->scene() != scene) scene->addItem(row);
    relayoutRows(row->kind());
}

void TrackControllerManager::addRowOnTop(TrackControllerObject* row) {
    std::vector<TrackControllerObject*>& rows = mRowsOfKind.at(row->kind());
    // A row already in the list keeps its place, so adding it twice makes no duplicate.
    if (!contains(rows, row)) rows.insert(rows.begin(), row);
    registerRow(row);
}

// A reference the kind's list does not hold puts the row on top, so that
// no row is registered without a place in the lists.
void TrackControllerManager::insertRow(TrackControllerObject* row, const QString& refRowUuid, int below) {
    std::vector<TrackControllerObject*>& rows = mRowsOfKind.at(row->kind());
    TrackControllerObject* reference = findRow(refRowUuid);
    // The reference is sought among rows of the new row's own kind, so one of another kind counts
    // as not found and the row goes on top.
    const auto at = std::find(rows.begin(), rows.end(), reference);
    if (refRowUuid.isEmpty() || !reference || at == rows.end()) {
        addRowOnTop(row);
        return;
    }
    if (!contains(rows, row)) rows.insert(below != 0 ? at + 1 : at, row);
    registerRow(row);
}

// Joins the per-kind lists in display order. Run it after a change to one of them, since the
// overall list is not kept up by itself.
void TrackControllerManager::rebuildRowLists() {
    mAllRows.clear();
    for (int kind : mDisplayKindOrder) {
        const std::vector<TrackControllerObject*>& rows = mRowsOfKind.at(kind);
        mAllRows.insert(mAllRows.end(), rows.begin(), rows.end());
    }
}

// Kind 0 lays the rows out again with the indexes they have, which is enough when only spacing
// changed. After rows were added or removed pass their kind, so that its kind indexes and the
// overall row indexes are renumbered before a row is laid out.
void TrackControllerManager::relayoutRows(int kind) {
    if (kind != 0) {
        const std::vector<TrackControllerObject*>& rows = rowsOfType(kind);
        for (size_t i = 0; i < rows.size(); ++i) rows[i]->setKindIndex(static_cast<int>(i));
        for (size_t i = 0; i < mAllRows.size(); ++i) mAllRows[i]->setRowIndex(static_cast<int>(i));
    }
    for (TrackControllerObject* row : mAllRows) row->relayout();
}

void TrackControllerManager::moveItemToNewRowBeside(TrackControllerItem* item, const QString& refRowUuid,
                                                    int below) {
    // Read before the clip is added to another row, so that the detach below still knows which row
    // it left.
    TrackControllerObject* oldRow = item->trackObject();
    const int kind = item->contentType();
    auto* row = new TrackControllerObject(groupIndexFor(kind, refRowUuid, below), kind);
    insertRow(row, refRowUuid, below);
    row->addItem(item);
    // Detaching comes after the clip has its new row. It may delete the old row when this was its
    // last clip, so oldRow must not be used afterwards.
    if (oldRow) detachItemFromRow(oldRow->uuid(), item->uuid());
    updateSceneRect();
    item->updateFromModel();
    relayoutRows(kind);
}

void TrackControllerManager::moveItemToNewRow(TrackControllerItem* item) {
    TrackControllerObject* oldRow = item->trackObject();
    const int kind = item->contentType();
    // An empty reference asks for the end of the kind's block in the group list, which matches the
    // top place the row takes on screen.
    auto* row = new TrackControllerObject(groupIndexFor(kind, QString(), 0), kind);
    addRowOnTop(row);
    row->addItem(item);
    if (oldRow) detachItemFromRow(oldRow->uuid(), item->uuid());
    item->updateFromModel();
    updateSceneRect();
}

// Rows are tried top to bottom: a shown row's body takes the clip, a gap
// makes a new row under its row; below the kind's last row a new last row,
// anywhere else a new row on top of the kind's block. A hidden row never
// takes a clip.
void TrackControllerManager::placeItemAt(TrackControllerItem* item, const QPoint& scenePoint) {
    placeItem(item, scenePoint);
    project().refreshCurrentFrame();
}

void TrackControllerManager::placeItem(TrackControllerItem* item, const QPoint& scenePoint) {
    // A copy, because placing the clip can add and remove rows and so change the live list.
    const std::vector<TrackControllerObject*> rows = rowsOfType(item->contentType());
    if (rows.empty()) {
        moveItemToNewRowBeside(item, QString(), 1);
        updateSceneRect();
        return;
    }
    for (TrackControllerObject* row : rows) {
        const QRectF rect = row->rowRect();
        // The row's rectangle is split into its body and the gap under it. For a row at y 100 with
        // height 35 and gap 10, the body spans 100 to 135 and the gap 135 to 145. Both include
        // their edges, so at 135 a shown row takes the clip, as its body is tested first, while a
        // hidden one gets a new row beneath it.
        const QRectF body(rect.x(), rect.y(), rect.width(), row->height());
        const QRectF gap(rect.x(), rect.y() + row->height(), rect.width(), row->gap());
        if (row->isShown() && body.contains(scenePoint)) {
            TrackControllerObject* oldRow = item->trackObject();
            if (oldRow == row) {
                // Dropped back on its own row: the clip is neither added nor detached, the row
                // only puts its y back.
                row->reapplyY();
            } else {
                row->addItem(item);
                if (oldRow) detachItemFromRow(oldRow->uuid(), item->uuid());
            }
            updateSceneRect();
            item->updateFromModel();
            return;
        }
        if (gap.contains(scenePoint)) {
            moveItemToNewRowBeside(item, row->uuid(), 1);
            if (QGraphicsScene* scene = trackScene()) scene->update();
            updateSceneRect();
            return;
        }
    }
    TrackControllerObject* last = rows.back();
    // Reached when no body or gap took the point. The area from the last row's bottom to the
    // scene's bottom is tested next.
    const int lastBottom = static_cast<int>(last->rowRect().y()) + last->height();
    const QRectF sceneRect = trackScene() ? trackScene()->sceneRect() : QRectF();
    const QRect below(0, lastBottom, static_cast<int>(sceneRect.width()),
                      static_cast<int>(sceneRect.bottom()) - lastBottom);
    if (below.contains(scenePoint)) {
        moveItemToNewRowBeside(item, last->uuid(), 1);
    } else {
        moveItemToNewRow(item);
    }
    updateSceneRect();
}

// Takes the clip out of the row without deleting it, for a clip that lives on in another row. A
// row left empty is deleted here, which makes a caller's pointer to it invalid.
void TrackControllerManager::detachItemFromRow(const QString& rowUuid, const QString& itemUuid) {
    TrackControllerObject* row = findRow(rowUuid);
    if (!row) return;
    row->removeItem(itemUuid);
    if (row->items().empty()) removeRow(rowUuid);
    if (QGraphicsScene* scene = trackScene()) scene->update();
}

// Follows the same steps as detaching, but the row deletes the clip, so pointers to it end here as
// well.
void TrackControllerManager::deleteItemFromRow(const QString& rowUuid, const QString& itemUuid) {
    TrackControllerObject* row = findRow(rowUuid);
    if (!row) return;
    row->deleteItem(itemUuid);
    if (row->items().empty()) removeRow(rowUuid);
    if (QGraphicsScene* scene = trackScene()) scene->update();
}

// Leaves the row itself alive; the caller deletes it. The kind and uuid are read from the row, so
// this must come before the delete.
void TrackControllerManager::takeRowOut(TrackControllerObject* row) {
    eraseRow(mAllRows, row);
    eraseRow(mRowsOfKind.at(row->kind()), row);
    mRowsByUuid.erase(row->uuid());
}

// The row is out of every list before it goes, so that the clips it deletes
// see the rows as they will be.
void TrackControllerManager::removeRow(const QString& rowUuid) {
    TrackControllerObject* row = findRow(rowUuid);
    if (!row) return;
    // Kept for the relayout, which runs after the row is gone.
    const int kind = row->kind();
    takeRowOut(row);
    delete row;
    rebuildRowLists();
    relayoutRows(kind);
    updateSceneRect();
}

void TrackControllerManager::removeAllRows() {
    std::map<QString, TrackControllerObject*> rows;
    // The lists are emptied before the first delete, so a look-up made while a row is being
    // destroyed finds no row and cannot reach one already deleted.
    rows.swap(mRowsByUuid);
    mAllRows.clear();
    for (auto& entry : mRowsOfKind) entry.second.clear();
    for (const auto& entry : rows) delete entry.second;
}

void TrackControllerManager::setDraggingType(int kind) {
    mDraggingType = kind;
    // The rows of the dragged kind take extra height, so the scene is resized before they are laid
    // out again.
    updateSceneRect();
    relayoutRows(0);
}

// ---- layout ----

int TrackControllerManager::contentHeight() const {
    int height = kContentMargin;
    for (int kind : mDisplayKindOrder) {
        const int count = static_cast<int>(rowsOfType(kind).size());
        height += count * TrackControllerObject::rowSpan(kind);
        // Rows of the kind being dragged count 10 pixels more each: three of them make the content
        // 30 higher during the drag.
        if (kind == mDraggingType) height += count * 10;
    }
    return height;
}

void TrackControllerManager::updateSceneRect() {
    QGraphicsScene* scene = trackScene();
    if (!scene) return;
    // Without an edit manager the length is taken as 0, leaving the scene just its tail in width.
    const int frames = project().editManager() ? static_cast<int>(project().totalFrames()) : 0;
    const int width = frameToX(frames) + kSceneTail;
    qreal height = scene->sceneRect().height();
    const int content = contentHeight();
    // The height changes only when the rows outgrow the view less its margin. In a view 400 high
    // the limit is 360: content of 300 keeps the scene's present height, content of 380 sets it to
    // 380.
    if (content > mTrackView->height() - kViewMargin) height = content;
    mTrackView->applySceneRect(QRectF(0, 0, width, height));
    scene->update();
}

void TrackControllerManager::scrollBy(int dy) {
    QGraphicsScene* scene = trackScene();
    if (!scene) return;
    QScrollBar* bar = mTrackView->verticalScrollBar();
    // A bar with no range has nothing to scroll, and its maximum is the divisor below.
    if (bar->maximum() == 0) return;
    // Scene pixels per unit of the scroll bar. A scene 1000 high in a view of 400 with a maximum
    // of 300 gives 2, so a dy of 50 moves the bar by 25. The quotient is cut to a whole number, so
    // a dy smaller than one step moves nothing.
    const float step = static_cast<float>(scene->sceneRect().height() - mTrackView->height()) /
                       static_cast<float>(bar->maximum());
    if (step == 0) return;
    bar->setValue(bar->value() + static_cast<int>(static_cast<float>(dy) / step));
}

// The source width first: a bar re-sized at the new scale must not be cut
// to its source width at the old one.
void TrackControllerManager::relayoutItems() {
    for (const auto& entry : mItemsByUuid) {
        entry.second->updateSourceWidth(false);
        entry.second->updateFromModel();
    }
    updateSceneRect();
}

void TrackControllerManager::showCenterLine(const QPoint& point, int kind, TrackControllerObject* row,
                                            int mode) {
    if (!mTrackView) return;
    TrackCenterLine* line = mTrackView->dropIndicator();
    // With a row the indicator is placed by that row and the mode; without one it is placed by the
    // point and the kind, and the mode is not used.
    if (row) {
        line->showAtRow(row, point, mode);
    } else {
        line->showAt(point, kind);
    }
}

void TrackControllerManager::clipContentChanged(ItemModel* clip) {
    for (const auto& entry : mItemsByUuid) {
        if (entry.second && entry.second->itemModel() == clip) entry.second->updateScene();
    }
}

// Finds the bar showing this model and has its row make room behind it, passing on where the clip
// ended before. The search stops at the first match, with or without a row.
void TrackControllerManager::clipLengthened(ItemModel* clip, double formerEnd) {
    for (const auto& entry : mItemsByUuid) {
        TrackControllerItem* item = entry.second;
        if (!item || item->itemModel() != clip) continue;
        if (TrackControllerObject* row = item->trackObject()) row->makeRoomAfter(item, formerEnd);
        return;
    }
}

// ---- snapping ----

namespace {

// Maps each edge's x to its time in seconds, taken from the clip and not worked back from the
// pixel, so a snap lands on the exact time. emplace keeps the first entry at an x, so the order of
// calls decides which time wins.
void addEdges(std::map<int, double>& points, TrackControllerObject* row, bool withStarts,
              const TrackControllerItem* except) {
    for (const auto& entry : row->items()) {
        TrackControllerItem* clip = entry.second;
        if (!clip || clip == except || !clip->itemModel()) continue;
        const QRectF rect = clip->itemRect();
        if (withStarts) points.emplace(static_cast<int>(rect.x()), clip->itemModel()->startTime());
        points.emplace(static_cast<int>(rect.x() + rect.width()), clip->shownEndTime());
    }
}

}  // namespace

// The time pointer comes last: a clip's edge at the same x keeps its own
// time. It stands for the current frame when it shows it, else for the
// frame under it.
std::map<int, double> TrackControllerManager::snapPointsFor(TrackControllerItem* item,
                                                            bool withOwnEdges) const {
    std::map<int, double> points;
    // Goes in first, so x 0 stands for time 0 whatever else lies there.
    points.emplace(0, 0.0);
    TrackControllerObject* row = item ? item->trackObject() : nullptr;
    // With own edges wanted nothing is excepted, and the clip's present edges become snap points
    // too.
    const TrackControllerItem* except = withOwnEdges ? nullptr : item;
    if (row) {
        // The clip's own row gives only the ends of its clips, the rows directly above and below
        // give starts and ends. Those neighbours come from the overall list and may be of another
        // kind.
        addEdges(points, row, false, except);
        const auto at = std::find(mAllRows.begin(), mAllRows.end(), row);
        if (at != mAllRows.end() && at != mAllRows.begin()) addEdges(points, *(at - 1), true, except);
        if (at != mAllRows.end() && at + 1 != mAllRows.end()) addEdges(points, *(at + 1), true, except);
    }
    const int current = project().currentFrame();
    // Several frames can share one x when zoomed out. If frames 100 to 103 all lie at x 25 and the
    // current frame is 102, the point carries the time of 102, not that of whichever frame the
    // scale picks for 25.
    const int frame = frameToX(current) == mTimePointerX ? current : xToFrame(mTimePointerX);
    points.emplace(mTimePointerX, ItemModel::secondsOf(frame));
    return points;
}

}  // namespace KYZUVideoEngine::Cutbench
