#pragma once

#include "editor/widgets/DragListDelegate.h"

namespace KYZUVideoEngine::Cutbench {

// The filter presets' tiles: as the media tiles, with the "none" and
// "add" pictures at half size. GUI thread.
class FilterListDelegate : public DragListDelegate {
    Q_OBJECT

public:
    explicit FilterListDelegate(QSize itemSize);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The "无" and "添加素材" entries at half their picture's size, every
    // other entry fitted to the band.
    void drawThumbnail(QPainter* painter, const QRectF& rect, const AssetItemData& item) const override;
};

}  // namespace KYZUVideoEngine::Cutbench
