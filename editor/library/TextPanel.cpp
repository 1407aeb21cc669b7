/*
 * Fills the text list once, in the constructor, with the add tile, the default text and the bubble
 * presets.
 */
#include "editor/library/TextPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/panels/TextList.h"

namespace KYZUVideoEngine::Cutbench {

TextPanel::TextPanel(QWidget* parent)
    : LayerSettingPanel(nonEmptyStringList(QString::fromUtf8("选择文字")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/text.png")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/text_active.png")), parent),
      mList(new TextList) {
    mList->addAddItem(1);
    // The default text comes from no folder, so it is there even when the loop below finds no
    // bubbles.
    mList->addDefaultText();
    mMainLayout->addWidget(mList);
    for (const QString& folder : assetFolders(AssetFolder::TextBubble)) mList->addTextItem(folder);
}

TextPanel::~TextPanel() = default;

}  // namespace KYZUVideoEngine::Cutbench
