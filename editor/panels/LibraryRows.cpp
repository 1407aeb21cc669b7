/*
 * Holds the view settings shared by the library lists and the half-size drawing shared by their
 * delegates.
 */
#include "editor/panels/LibraryRows.h"

#include <QListView>
#include <QPainter>

#include "editor/widgets/DragListDelegate.h"

namespace KYZUVideoEngine::Cutbench {

// The view does not take ownership of the delegate, so the caller has to give it a parent; the
// tile size is the caller's too.
void setUpLibraryList(QListView* view, DragListDelegate* delegate) {
    view->setMovement(QListView::Free);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    delegate->setThumbnailHeight(80);
    view->setItemDelegate(delegate);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setViewMode(QListView::IconMode);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setResizeMode(QListView::Adjust);
    view->setSpacing(8);
}

bool drawHalfSizePicture(QPainter* painter, const QRect& band, const AssetItemData& item) {
    if (item.fileName != QString::fromUtf8("无") && item.fileName != QString::fromUtf8("添加素材"))
        return false;
    painter->drawPixmap(band, item.icon);
    // Still true without a picture: the backdrop is drawn, and the caller must not draw the entry
    // again.
    if (item.thumbnail.isNull()) return true;
    // An 81 by 60 picture in a 144 by 80 band at (8, 8) lands at (59, 33), 40 by 30, fractions cut
    // off.
    const float w = static_cast<float>(item.thumbnail.width()) * 0.5f;
    const float h = static_cast<float>(item.thumbnail.height()) * 0.5f;
    painter->drawPixmap(QRect(static_cast<int>(band.x() + (band.width() - w) / 2.0f),
                              static_cast<int>(band.y() + (band.height() - h) / 2.0f), static_cast<int>(w),
                              static_cast<int>(h)),
                        item.thumbnail);
    return true;
}

}  // namespace KYZUVideoEngine::Cutbench
