/*
 * Fills the transition list once, in the constructor, with the add tile and one tile for each
 * video transition folder.
 */
#include "editor/library/TransitionPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/TrackContentType.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/panels/TransitionList.h"

namespace KYZUVideoEngine::Cutbench {

TransitionPanel::TransitionPanel(QWidget* parent)
    : LayerSettingPanel(nonEmptyStringList(QString::fromUtf8("选择转场")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/transition.png")),
                        nonEmptyStringList(QStringLiteral(":eachGroup/eachGroup/transition_active.png")),
                        parent),
      mList(new TransitionList) {
    mList->addAddItem(4);
    mMainLayout->addWidget(mList);
    // Each tile is given the transition content type along with its folder, since addItem takes
    // the kind from its caller.
    for (const QString& folder : assetFolders(AssetFolder::VideoTransition))
        mList->addItem(folder, TrackContentTransition);
}

TransitionPanel::~TransitionPanel() = default;

}  // namespace KYZUVideoEngine::Cutbench
