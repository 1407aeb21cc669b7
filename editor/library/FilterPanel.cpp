/*
 * Fills the filter list once, in the constructor, with the add tile and one entry for each filter
 * folder.
 */
#include "editor/library/FilterPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/panels/FilterList.h"

namespace KYZUVideoEngine::Cutbench {

FilterPanel::FilterPanel(QWidget* parent)
    : LayerSettingPanel(nonEmptyStringList(QString::fromUtf8("选择滤镜")),
                        nonEmptyStringList(QStringLiteral(":topIcons/topIcons/filter.png")),
                        nonEmptyStringList(QStringLiteral(":topIcons/topIcons/filter_active.png")), parent),
      mList(new FilterList) {
    mList->addAddItem(2);
    mMainLayout->addWidget(mList);
    // Presets go in after the add tile, in the order assetFolders gives; no folders leaves the add
    // tile alone.
    for (const QString& folder : assetFolders(AssetFolder::Filter)) mList->addFilter(folder);
}

FilterPanel::~FilterPanel() = default;

}  // namespace KYZUVideoEngine::Cutbench
