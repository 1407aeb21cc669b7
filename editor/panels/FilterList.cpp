/*
 * Collects filter packages as draggable library rows, each built from its path with the filter
 * content type. Paths come from direct calls or from the list's own signal, and both routes end in
 * addFilter.
 */
#include "editor/panels/FilterList.h"

#include <QStandardItemModel>

#include "editor/helper/TrackContentType.h"
#include "editor/panels/FilterListDelegate.h"
#include "editor/panels/LibraryRows.h"

namespace KYZUVideoEngine::Cutbench {

FilterList::FilterList(QWidget* parent)
    : DragListView(parent), mDelegate(new FilterListDelegate(QSize(160, 110))) {
    mDelegate->setParent(this);
    setUpLibraryList(this, mDelegate);
    setItemDragEnabled(true);
    // The emitted paths go straight to addFilters, so newly chosen packages appear without outside
    // wiring.
    connect(this, &DragListView::signal_addAssetFiles, this, &FilterList::addFilters);
}

FilterList::~FilterList() = default;

void FilterList::addFilter(const QString& path) {
    itemModel()->appendRow(assetRow(AssetItemData(path, TrackContentFilter)));
    refreshModel();
}

void FilterList::addFilters(const QStringList& paths) {
    for (const QString& path : paths) addFilter(path);
    refreshModel();
}

}  // namespace KYZUVideoEngine::Cutbench
