/*
 * Hands the painting of a row, with its option and index, whole to paintEntry and adds no drawing
 * itself.
 */
#include "editor/panels/AssetListDelegate.h"

#include <QPainter>

namespace KYZUVideoEngine::Cutbench {

AssetListDelegate::AssetListDelegate(QSize itemSize) : DragListDelegate(itemSize) {}

void AssetListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    paintEntry(painter, option, index);
}

}  // namespace KYZUVideoEngine::Cutbench
