#pragma once

#include <map>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "editor/model/ProjectTimeline.h"
#include "editor/widgets/DragTarget.h"

class QGraphicsScene;

namespace KYZUVideoEngine::Cutbench {

class ItemModel;
class TrackControllerItem;
class TrackPainterTimeLine;
class TrackControllerObject;
class TrackGraphicsView;
class TrackKeyFrameItem;
class TrackTimeLineView;
class TrackTransitionItem;

// The timeline's content model, one per process (made on first use, it is
// the project model's timeline): the rows by kind, every clip by uuid, the
// current clip, transition and key frame, the kind being dragged and the
// time pointer. It converts between frames and timeline pixels through the
// ruler, keeps the engine's group order in step with the rows, and carries
// the tool bar's editing commands. GUI thread only; the render thread's
// playback move of the pointer reaches setCurrentFramePosition queued.
class TrackControllerManager : public QObject, public ProjectTimeline, public DragTarget {
    Q_OBJECT

public:
    // Made on the first call and registered with the project model as its
    // timeline and with DragStart as the drags' target; never destroyed.
    static TrackControllerManager* instance();

    TrackControllerManager();
    ~TrackControllerManager() override;

    // Whether the kind is one a clip can have (a transition is none).
    static bool isClipKind(int kind);

    // Registration by the tracks view and the ruler view; a view that goes
    // registers null. Until both are there conversions give 0.
    void setTrackView(TrackGraphicsView* view);
    void setRulerView(TrackTimeLineView* view);
    TrackGraphicsView* trackView() const;
    TrackTimeLineView* rulerView() const;

    // Null when nothing is selected.
    TrackControllerItem* currentItem() const;
    int currentClipKind() const override;
    ItemModel* currentClipModel() const override;
    // The current clip's model for media, text and sticker clips, else null.
    ItemModel* currentVisualModel() const override;
    std::vector<ItemModel*> mediaClipModels() const override;
    std::vector<TrackItemModel*> visualClipModels() const override;
    // Every clip placed in a row by uuid; rows add and remove the entries.
    std::map<QString, TrackControllerItem*>& itemMap();
    const std::map<QString, TrackControllerObject*>& rowMap() const;
    const std::map<TrackControllerItem*, TrackTransitionItem*>& transitionItems() const;
    // The rows of a clip kind top to bottom; every row for other kinds.
    const std::vector<TrackControllerObject*>& rowsOfType(int kind) const;
    std::vector<int> displayKindOrder() const;
    int rowIndex(const QString& rowUuid, int kind) const;
    TrackTransitionItem* transitionItemOf(TrackControllerItem* item) const;
    int draggingType() const;
    int timePointerX() const;
    void setTimePointerX(int x);
    int zoomLevel() const;

    // Frames to timeline pixels and back, through the ruler's scale.
    int frameToX(int frame) const;
    int frameToPosition(int frame) const;
    int xToFrame(int x) const;
    // frameToPosition, for a dragged library entry.
    int clipWidth(int frames) const override;
    // timelineWaveform.
    QPixmap waveformPicture(const QString& path) const override;

    // Whether the time pointer lies in the current clip, at least margin
    // frames from both of its edges; false without a current clip.
    bool isTimePointerInCurrentItem(int marginFrames) const override;
    // The playback move: pointer and ruler marker follow without announcing
    // a user move, and the project model's frame becomes the frame.
    void setCurrentFramePosition(int frame);
    void moveTimePointerTo(int x);
    void moveRulerMarkerToFrame(int frame);

    void selectItem(const QString& uuid);
    void selectTransition(TrackTransitionItem* transition);
    void selectKeyFrame(TrackKeyFrameItem* keyFrame);
    TrackTransitionItem* currentTransition() const;
    TrackKeyFrameItem* currentKeyFrame() const;

    int groupIndexFor(int kind, const QString& refRowUuid, int below) const;
    void addRowOnTop(TrackControllerObject* row);
    void insertRow(TrackControllerObject* row, const QString& refRowUuid, int below);
    void moveItemToNewRow(TrackControllerItem* item);
    void moveItemToNewRowBeside(TrackControllerItem* item, const QString& refRowUuid, int below);
    // Re-rows the clip under the point and redraws the project.
    void placeItemAt(TrackControllerItem* item, const QPoint& scenePoint);
    // The same without the redraw, for a caller that still moves the clip
    // (a drop's snap, a move's start) and redraws once it is done.
    void placeItem(TrackControllerItem* item, const QPoint& scenePoint);
    void detachItemFromRow(const QString& rowUuid, const QString& itemUuid);
    void deleteItemFromRow(const QString& rowUuid, const QString& itemUuid);
    void removeRow(const QString& rowUuid);
    void removeAllRows();
    void rebuildRowLists();
    void relayoutRows(int kind);
    void setDraggingType(int kind) override;

    int contentHeight() const;
    void updateSceneRect();
    void scrollBy(int dy);
    // Every clip re-reads its model and source width at the current scale.
    void relayoutItems();
    void showCenterLine(const QPoint& point, int kind, TrackControllerObject* row, int mode);

    // Timeline x to seconds of the points a clip's left edge may snap to:
    // the start, the ends of its row's clips, the starts and ends of the
    // clips of the rows above and below, and the time pointer. A dropped
    // clip leaves its own edges out.
    std::map<int, double> snapPointsFor(TrackControllerItem* item, bool withOwnEdges = true) const;

    // Editing commands of the tool bar; each acts on the current clip.
    // The key time in milliseconds, or -1 when nothing was added.
    int addKeyFrameAtCurrentTime() override;
    bool hasCurrentKeyFrame() const override;
    // The current marker's key frame (every property's key at its time)
    // and the marker go; the clip stays, and the page shown becomes the
    // clip's. False without a current marker.
    bool deleteCurrentKeyFrame();
    // The Delete key and the tool bar's delete: the current key frame
    // while a marker is current, else the current clip.
    void deleteCurrentSelection();
    void duplicateCurrentItem();
    void deleteCurrentItem();
    void splitCurrentItem();
    void freezeFrameAtCurrentTime();
    void attachTransition(TrackControllerItem* item, const QString& path);
    void removeTransitionOf(TrackControllerItem* item);
    // Filters first, then effects.
    void applyCoveringClipsTo(ItemModel* mediaClip) override;
    void removeCoveringClipsFrom(ItemModel* mediaClip) override;
    void clipContentChanged(ItemModel* clip) override;
    void clipLengthened(ItemModel* clip, double formerEnd) override;

private:
    QGraphicsScene* trackScene() const;
    TrackPainterTimeLine* ruler() const;
    TrackControllerObject* findRow(const QString& rowUuid) const;
    void registerRow(TrackControllerObject* row);
    void takeRowOut(TrackControllerObject* row);
    // A clone of the current clip in its own row, for split and freeze.
    TrackControllerItem* cloneIntoRow(TrackControllerItem* item);
    void handOverTransition(TrackControllerItem* first, TrackControllerItem* last);
    // The block of a media clip's transition, unless it has one or no
    // transition.
    void addTransitionBlock(TrackControllerItem* item);

    std::map<QString, TrackControllerObject*> mRowsByUuid;
    std::vector<TrackControllerObject*> mAllRows;
    std::map<int, std::vector<TrackControllerObject*>> mRowsOfKind{{1, {}}, {2, {}}, {3, {}},
                                                                   {4, {}}, {5, {}}, {7, {}}};
    std::map<QString, TrackControllerItem*> mItemsByUuid;
    std::map<TrackControllerItem*, TrackTransitionItem*> mTransitionItems;
    int mDraggingType = 0;
    std::vector<int> mDisplayKindOrder{3, 7, 2, 5, 4, 1};
    std::vector<int> mGroupKindOrder{3, 7, 1};
    TrackGraphicsView* mTrackView = nullptr;
    TrackTimeLineView* mRulerView = nullptr;
    QString mCurrentUuid;
    int mTimePointerX = 0;
    // Guarded: a block or marker deleted with its clip stops being current.
    QPointer<TrackTransitionItem> mCurrentTransition;
    QPointer<TrackKeyFrameItem> mCurrentKeyFrame;
};

}  // namespace KYZUVideoEngine::Cutbench
