/*
 * Fills the sticker list once, in the constructor, with the add tile and one entry for each
 * sticker folder.
 */
#include "editor/library/StickerPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/panels/StickerList.h"

namespace KYZUVideoEngine::Cutbench {

StickerPanel::StickerPanel(QWidget* parent)
    : LayerSettingPanel(nonEmptyStringList(QString::fromUtf8("选择贴纸")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/sticker.png")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/sticker_active.png")),
                        parent),
      mList(new StickerList) {
    mList->addAddItem(5);
    mMainLayout->addWidget(mList);
    // The folders are read only here, so a preset folder that appears later is not picked up by
    // this panel.
    for (const QString& folder : assetFolders(AssetFolder::Sticker)) mList->addSticker(folder);
}

StickerPanel::~StickerPanel() = default;

}  // namespace KYZUVideoEngine::Cutbench
