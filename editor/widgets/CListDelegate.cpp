/*
 * Gives an item's editor the whole option.rect, where the base class would fit it to the item's
 * text area.
 */
#include "editor/widgets/CListDelegate.h"

#include <QWidget>

namespace KYZUVideoEngine::Cutbench {

CListDelegate::CListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& /*index*/) const {
    editor->setGeometry(option.rect);
}

}  // namespace KYZUVideoEngine::Cutbench
