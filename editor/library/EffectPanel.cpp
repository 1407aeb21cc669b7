/*
 * Fills the effect list once, in the constructor, with the add tile and one tile for each video
 * effect folder.
 */
#include "editor/library/EffectPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/TrackContentType.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/panels/EffectList.h"

namespace KYZUVideoEngine::Cutbench {

EffectPanel::EffectPanel(QWidget* parent)
    : LayerSettingPanel(nonEmptyStringList(QString::fromUtf8("选择特效")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/effect.png")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/effect_active.png")), parent),
      mList(new EffectList) {
    mList->addAddItem(3);
    mMainLayout->addWidget(mList);
    // The add tile is already in the list, so the presets follow it; with no folders it stays the
    // only tile.
    for (const QString& folder : assetFolders(AssetFolder::VideoEffect))
        mList->addItem(folder, TrackContentEffect);
}

EffectPanel::~EffectPanel() = default;

}  // namespace KYZUVideoEngine::Cutbench
