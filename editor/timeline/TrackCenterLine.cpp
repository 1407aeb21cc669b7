/*
 * Picks the y of the drop line from a pointer position and the rows of one kind, and paints it.
 * showAt tries the space above the kind's first row, then the body and gap of each row in turn,
 * and leaves the placing within a row to showAtRow. Both set the line through setLineY, which also
 * asks the scene to repaint.
 */
#include "editor/timeline/TrackCenterLine.h"

#include <QGraphicsScene>
#include <QPainter>

#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kFirstRowY = 50;
// The height of every row of the kinds above media.
constexpr int kUpperRowSpan = 45;

}  // namespace

TrackCenterLine::TrackCenterLine() {
    setZValue(30);
}

void TrackCenterLine::showAt(const QPoint& p, int kind) {
    if (p.x() < 0 && p.y() < 0) {
        hide();
        return;
    }
    mStartMarker = p.x() == 0;
    const TrackControllerManager& timeline = *TrackControllerManager::instance();
    const std::vector<TrackControllerObject*>& rows = timeline.rowsOfType(kind);
    int rowsAbove = 0;
    // Counts the rows of the kinds displayed before this one; they push its first row down by 45
    // pixels each.
    for (int k : timeline.displayKindOrder()) {
        if (k == kind) break;
        rowsAbove += static_cast<int>(timeline.rowsOfType(k).size());
    }
    const int above = kUpperRowSpan * rowsAbove;
    const QRectF sceneRect = scene() ? scene()->sceneRect() : QRectF();
    const int sceneWidth = static_cast<int>(sceneRect.width());
    // With two rows above, the kind's first row begins at 90 + 50 = 140 and the line goes to 135.
    // Without rows of the kind, any point inside the scene counts as above the first row.
    const int top = rows.empty() ? static_cast<int>(sceneRect.height()) : above + kFirstRowY;
    if (QRect(0, 0, sceneWidth, top).contains(p)) {
        setLineY(above + kUpperRowSpan);
        return;
    }
    // A kind without rows has nothing more to offer (a point outside the
    // scene); its last row is never looked for.
    if (rows.empty()) {
        setLineY(kUpperRowSpan);
        return;
    }
    for (TrackControllerObject* row : rows) {
        const QRectF rect = row->rowRect();
        const QRectF body(0, rect.y(), rect.width(), row->height());
        const QRectF gap(0, rect.y() + row->height(), rect.width(), row->gap());
        // The body of a row that is not shown takes no clip, but its gap still does.
        if (row->isShown() && body.contains(p)) {
            showAtRow(row, p, 2);
            return;
        }
        if (gap.contains(p)) {
            showAtRow(row, p, 1);
            return;
        }
    }
    TrackControllerObject* last = rows.back();
    const int bottom = static_cast<int>(last->rowRect().y() + last->height());
    if (QRect(0, bottom, sceneWidth, static_cast<int>(sceneRect.height()) - bottom).contains(p)) {
        showAtRow(last, p, 0);
    } else {
        hide();
    }
}

bool TrackCenterLine::showAtRow(TrackControllerObject* row, const QPoint& p, int mode) {
    if (!row) return false;
    const QRectF rect = row->rowRect();
    const int y = static_cast<int>(rect.y());
    const int h = row->height();
    const int g = row->gap();
    if (row->isShown() && QRectF(0, y, rect.width(), h).contains(p) && (mode == 0 || mode == 2)) {
        setLineY(y + h / 2);
        return true;
    }
    if (QRectF(0, y + h, rect.width(), g).contains(p) && (mode == 0 || mode == 1)) {
        setLineY(y + h + g / 2);
        return true;
    }
    return false;
}

void TrackCenterLine::setLineY(int y) {
    if (y < 1) {
        mLine = QRect(0, 0, 0, 0);
    } else {
        const int width = scene() ? static_cast<int>(scene()->sceneRect().width()) : 0;
        // The height field holds y again because paint uses it as the second end point: y 135 in a
        // scene 800 wide draws from (0, 135) to (800, 135).
        mLine = QRect(0, y, width, y);
    }
    if (scene()) scene()->update();
}

// Stands in front of QGraphicsItem::hide: the item itself stays visible and just has neither line
// nor marker to paint.
void TrackCenterLine::hide() {
    mStartMarker = false;
    setLineY(0);
    if (scene()) scene()->update();
}

int TrackCenterLine::lineY() const {
    return mLine.y();
}

bool TrackCenterLine::hasStartMarker() const {
    return mStartMarker;
}

QRectF TrackCenterLine::boundingRect() const {
    // The line and the marker can be anywhere in the scene, so the item claims all of it.
    return scene() ? scene()->sceneRect() : QRectF();
}

void TrackCenterLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                            QWidget* /*widget*/) {
    const bool noLine = mLine.x() == 0 && mLine.y() == 0 && mLine.width() == 0 && mLine.height() == 0;
    if (!noLine) {
        painter->setPen(QPen(mColor, 1));
        painter->drawLine(mLine.x(), mLine.y(), mLine.width(), mLine.height());
    }
    if (mStartMarker) {
        painter->setPen(QPen(QBrush(mColor), 3, Qt::SolidLine));
        painter->drawLine(0, 0, 0, scene() ? static_cast<int>(scene()->sceneRect().height()) : 0);
    }
}

}  // namespace KYZUVideoEngine::Cutbench
