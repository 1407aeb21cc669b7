#pragma once

#include <QStandardItem>
#include <QStandardItemModel>

#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/DragListDelegate.h"
#include "editor/widgets/DragListView.h"

namespace kytest {

// A drag-source list as the library panels make one: entries appended to
// its model, then refreshModel.
class EntryList : public KYZUVideoEngine::Cutbench::DragListView {
public:
    using DragListView::DragListView;
    void addEntry(const KYZUVideoEngine::Cutbench::AssetItemData& item) {
        auto* row = new QStandardItem();
        row->setData(QVariant::fromValue(item), Qt::UserRole);
        itemModel()->appendRow(row);
        refreshModel();
    }
};

// A list delegate painting its rows the way the lists compose the parts.
class EntryDelegate : public KYZUVideoEngine::Cutbench::DragListDelegate {
public:
    using DragListDelegate::DragListDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        paintEntry(painter, option, index);
    }
};

}  // namespace kytest
