#pragma once

#include <QRect>
#include <QStandardItem>

#include "editor/widgets/AssetItemData.h"

class QPainter;
class QListView;

namespace KYZUVideoEngine::Cutbench {

class DragListDelegate;

// A library row: a text-less item holding its entry under Qt::UserRole.
inline QStandardItem* assetRow(const AssetItemData& item) {
    auto* row = new QStandardItem();
    row->setData(QVariant::fromValue(item), Qt::UserRole);
    return row;
}

// What every library list sets up: free movement, drags out only, the
// delegate at 160 x 110 with an 80-pixel picture band, icon mode, single
// selection, spacing 8, dragging of rows on.
void setUpLibraryList(QListView* view, DragListDelegate* delegate);

// The picture of an entry captioned "无" or "添加素材" at half its own size
// over the backdrop, centred in the band, as the preset lists show them;
// false for any other caption, which the caller draws fitted.
bool drawHalfSizePicture(QPainter* painter, const QRect& band, const AssetItemData& item);

}  // namespace KYZUVideoEngine::Cutbench
