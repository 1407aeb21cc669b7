/*
 * Builds what a drag from a resource list needs and runs it. run makes the payload and the preview
 * picture from the same entry and style, gives both to a QDrag, and reports the dragged kind to
 * the timeline for as long as the drag is executed. Clip widths and waveforms come from the
 * registered target, the state all calls share; each use checks it for null, so a drag also runs
 * without a timeline.
 */
#include "editor/widgets/DragStart.h"

#include <algorithm>

#include <QDrag>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "editor/helper/ImageCache.h"
#include "editor/helper/PixmapUtilities.h"
#include "editor/helper/TrackContentType.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/DragData.h"
#include "editor/widgets/DragTarget.h"
#include "editor/widgets/DragThumbnailWidget.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kIconListWidthLimit = 4096;
constexpr int kListViewCornerRadius = 6;
constexpr int kPictureHeight = 50;
constexpr int kTileHeight = 35;
constexpr int kStripSideBySide = 1;
const QPoint kHotSpot(15, 10);

// Not owned: whoever registers a target has to clear it with a null one before the target is
// destroyed.
DragTarget* gTarget = nullptr;

int pictureHeight(const AssetItemData& item) {
    return item.mediaType == 1 || item.mediaType == 2 ? kPictureHeight : kTileHeight;
}

int limitedWidth(int width, const DragStyle& style) {
    return std::min(width, style.widthLimit);
}

QPixmap mediaPicture(const AssetItemData& item, const DragStyle& style) {
    const QSize size(limitedWidth(DragStart::clipWidth(item), style), pictureHeight(item));
    if (item.mediaType == 2) {
        return pixmapStrip(ImageCache::instance()->videoFirstFrame(item.path), size, kStripSideBySide);
    }
    return pixmapStripFromFiles(item.path, size, kStripSideBySide);
}

// The waveform is as wide as the whole file; the picture shows its start.
QPixmap audioPicture(const AssetItemData& item, const DragStyle& style) {
    const QPixmap waveform = gTarget ? gTarget->waveformPicture(item.path) : QPixmap();
    // A null waveform has width 0 and so is returned as it is when the limit is not negative.
    if (waveform.width() <= style.widthLimit) return waveform;
    return waveform.copy(0, 0, style.widthLimit, waveform.height());
}

QPixmap tilePicture(const AssetItemData& item) {
    // The widget lives for this call alone and is rendered by grab without being shown.
    DragThumbnailWidget tile(item.kind, DragStart::clipWidth(item), item.fileName);
    return tile.grab();
}

// The timeline spreads the rows of the dragged kind while the drag lasts.
class DraggingKind {
public:
    // The destructor reports 0 however the scope is left, by an exception too. Copies are
    // forbidden because the end of a copy would report 0 while the drag still runs.
    explicit DraggingKind(int kind) { set(kind); }
    ~DraggingKind() { set(0); }
    DraggingKind(const DraggingKind&) = delete;
    DraggingKind& operator=(const DraggingKind&) = delete;

private:
    static void set(int kind) {
        if (gTarget) gTarget->setDraggingType(kind);
    }
};

}  // namespace

DragStyle DragStart::listViewStyle() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Asked anew for each style, so a changed screen size counts from the next drag; without a
    // screen the icon list's limit stands in.
    return {screen ? screen->availableGeometry().width() : kIconListWidthLimit, kListViewCornerRadius};
}

DragStyle DragStart::iconListStyle() {
    return {kIconListWidthLimit, 0};
}

void DragStart::setTarget(DragTarget* target) {
    gTarget = target;
}

int DragStart::clipWidth(const AssetItemData& item) {
    return gTarget ? gTarget->clipWidth(item.durationFrames) : 0;
}

std::unique_ptr<DragData> DragStart::makePayload(const AssetItemData& item, const DragStyle& style) {
    auto payload = std::make_unique<DragData>();
    payload->kind = item.kind;
    payload->path = item.path;
    payload->thumbnail = item.thumbnail;
    payload->name = item.fileName;
    payload->durationFrames = item.durationFrames;
    const int width = clipWidth(item);
    // With a limit of 1920, a media clip 6000 pixels wide is sent as 1920, an audio clip of that
    // width as 6000.
    payload->width = item.kind == TrackContentMedia ? limitedWidth(width, style) : width;
    return payload;
}

QPixmap DragStart::makePicture(const AssetItemData& item, const DragStyle& style) {
    QPixmap picture;
    if (item.kind == TrackContentMedia) {
        picture = mediaPicture(item, style);
    } else if (item.kind == TrackContentAudio) {
        picture = audioPicture(item, style);
    } else {
        // Returned at once, so tiles are neither cut to the limit nor rounded.
        return tilePicture(item);
    }
    return style.cornerRadius > 0 ? roundedPixmap(picture, style.cornerRadius) : picture;
}

void DragStart::run(QWidget* source, const AssetItemData& item, const DragStyle& style,
                    const DragExec& exec) {
    std::unique_ptr<DragData> payload = makePayload(item, style);
    // Copied out now, because release below leaves the pointer null and passes the payload to the
    // drag.
    const int kind = payload->kind;
    // A drag executes in a nested event loop, in which the source and its child drag can be
    // destroyed. The QPointer then turns null, and the delete at the end does nothing instead of
    // deleting twice.
    QPointer<QDrag> drag = new QDrag(source);
    drag->setMimeData(payload.release());
    drag->setPixmap(makePicture(item, style));
    drag->setHotSpot(kHotSpot);
    {
        // The scope ends before the drag is deleted, so the timeline is back at 0 while the
        // payload still exists.
        DraggingKind dragging(kind);
        if (exec) {
            exec(*drag);
        } else {
            drag->exec(Qt::MoveAction);
        }
    }
    delete drag.data();
}

}  // namespace KYZUVideoEngine::Cutbench
