#pragma once

#include "editor/widgets/DragListDelegate.h"

namespace KYZUVideoEngine::Cutbench {

// The text presets' tiles: the first row after the special tiles is the
// default text, its caption in white in the middle of the tile and again
// below it; every other entry as the sticker tiles. GUI thread.
class TextListDelegate : public DragListDelegate {
    Q_OBJECT

public:
    explicit TextListDelegate(QSize itemSize);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The "无" and "添加素材" entries at half their picture's size, every
    // other entry fitted to the band.
    void drawThumbnail(QPainter* painter, const QRectF& rect, const AssetItemData& item) const override;
};

}  // namespace KYZUVideoEngine::Cutbench
