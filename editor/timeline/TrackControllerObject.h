#pragma once

#include <map>
#include <string>
#include <vector>

#include <QColor>
#include <QGraphicsObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include "editor/timeline/RowSpans.h"

namespace KYEdit {
class KYZUTrackGroup;
}

namespace KYZUVideoEngine::Cutbench {

class TrackControllerItem;
class TrackSettingWidgetItem;

// One lane of the timeline's tracks view: the clip items of one kind, the
// lane's header in the header column and, for media, audio, text and
// sticker rows, one engine track group, which every clip of the row joins.
// The clip controller manager makes, orders and deletes rows; a row owns
// its header and its items. It stays at scene (0, 0) and paints at its y.
// GUI thread only.
class TrackControllerObject : public QGraphicsObject {
    Q_OBJECT

public:
    // Makes the engine group at groupIndex (media, audio, text and sticker
    // rows) and the header of the kind.
    TrackControllerObject(int groupIndex, int kind);
    // Deletes the items, the engine group (under the engine lock) and the
    // header.
    ~TrackControllerObject() override;

    // A row's body plus its normal gap, in pixels: 60 for media rows, 45
    // for the others.
    static int rowSpan(int kind);

    int kind() const;
    // The row's own id.
    QString uuid() const;
    // The clip items by item uuid, in key order; an entry may be null after
    // its item was deleted.
    std::map<QString, TrackControllerItem*>& items();
    // Whether the item is one of the row's clips now.
    bool holds(const TrackControllerItem* item) const;
    int height() const;
    int gap() const;
    bool isShown() const;
    // Empty for filter and effect rows and once the group was deleted.
    std::string groupUuid() const;
    void setColor(const QColor& color);
    void setRowIndex(int index);
    void setKindIndex(int index);

    // Nothing when the row has a group or is a filter or effect row.
    void createTrackGroup(int index);
    // Looked up without the lock; null without a group.
    KYEdit::KYZUTrackGroup* trackGroup() const;
    // The group's place in the engine's list (under the lock), 0 when absent.
    int trackGroupIndex() const;

    void addItem(TrackControllerItem* item);
    // Out of the row without deleting it.
    void removeItem(const QString& itemUuid);
    void deleteItem(const QString& itemUuid);
    void clearItems();
    // Every clip takes its model's times again, then the group is put in
    // start order.
    void refreshItems();
    TrackControllerItem* itemAt(const QPointF& scenePoint) const;
    TrackControllerItem* lastItem() const;
    TrackControllerItem* nextItem(const QString& itemUuid) const;
    std::vector<TrackControllerItem*> itemsByStart() const;
    std::vector<TrackControllerItem*> joinedItems() const;
    // Every media clip with a transition but no join loses the transition;
    // then the group is put in start order.
    void pruneTransitions();
    // The engine plays a media clip's transition into the next track of its
    // group: a media row keeps its group's tracks in the order of their
    // clips' starts (under the engine lock), so that the track after a join
    // in the group is the clip after it on the row. Nothing for other rows.
    void orderGroupByStart();

    // Keeping the clips apart: no two clips' own parts (TrackControllerItem::
    // ownSpan) overlap on a row, whatever the edit.
    // The own parts of every clip of the row but the one left out.
    std::vector<ClipSpan> spansBut(const TrackControllerItem* left) const;
    // The clips that start after the item's start, in start order.
    std::vector<TrackControllerItem*> clipsAfter(const TrackControllerItem* item) const;
    // Each clip later by the seconds, with its transition, in one engine
    // lock; then the row is laid out again.
    void shiftClips(const std::vector<TrackControllerItem*>& clips, double seconds);
    // The item's own part ended at formerEnd before an edit made it longer:
    // the clips after it move later by what it gained. Nothing when it did
    // not grow.
    void makeRoomAfter(const TrackControllerItem* item, double formerEnd);
    // The start nearest to wanted at which the item's own part, at its own
    // length, overlaps no other clip of the row.
    double freeStartFor(const TrackControllerItem* item, double wanted) const;
    // The item moves to the free start nearest to where it is (nothing when
    // it overlaps nothing); the row is laid out again.
    void giveFreePlace(TrackControllerItem* item);

    QRectF rowRect() const;
    void setY(int y);
    void reapplyY();
    void relayout();
    void layoutY();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Connected to the header's volume and visibility controls.
    void applyVolume(int value);
    void applyShown(bool visible);

private:
    int mKind = 0;
    QColor mColor{30, 30, 30, 255};
    int mHeight = 35;
    int mGap = 10;
    int mY = 0;
    int mRowIndex = 0;
    int mKindIndex = 0;
    std::map<QString, TrackControllerItem*> mItems;
    QString mUuid;
    // Guarded: the header column may go before the rows do.
    QPointer<TrackSettingWidgetItem> mHeader;
    bool mShown = true;
    std::string mGroupUuid;
};

}  // namespace KYZUVideoEngine::Cutbench
