#pragma once

#include "editor/widgets/DragListDelegate.h"

namespace KYZUVideoEngine::Cutbench {

// The media library's tiles: the special tile of its row, or else the
// entry's picture fitted over its backdrop (a video's length at the top
// left) and its caption below. GUI thread.
class AssetListDelegate : public DragListDelegate {
    Q_OBJECT

public:
    explicit AssetListDelegate(QSize itemSize);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace KYZUVideoEngine::Cutbench
