#pragma once

#include <QStyledItemDelegate>

namespace KYZUVideoEngine::Cutbench {

// The item delegate of CListWidget: an editor covers its whole row.
class CListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CListDelegate(QObject* parent = nullptr);

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

}  // namespace KYZUVideoEngine::Cutbench
