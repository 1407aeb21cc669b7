/*
 * Shows three preset lists, one per animation role, in a stack switched by category tabs. The role
 * number 0 to 2 ties everything together: it is the page index, the argument of list() and the
 * value each click handler passes on with the chosen file.
 */
#include "editor/settings/AnimationPresetSettingPanel.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "editor/widgets/CateSelectorWidget.h"
#include "editor/widgets/ListWidget.h"

namespace KYZUVideoEngine::Cutbench {

AnimationPresetSettingPanel::AnimationPresetSettingPanel(const Presets& presets, QWidget* parent)
    : ScrollSettingPanel(parent) {
    removeScrollArea();
    mMainLayout->addLayout(createAnimationTabs(&mTabs), 0);
    // Must follow createAnimationTabs, which receives the address of mTabs to fill in.
    connect(mTabs, &CateSelectorWidget::currentCateChanged, this,
            &AnimationPresetSettingPanel::setCurrentPage);
    mListStack = new QStackedLayout;
    mMainLayout->addLayout(mListStack, 0);

    // Stack index = role: entrance, exit, loop.
    for (ListWidget** member : {&mEntranceList, &mExitList, &mLoopList}) {
        *member = new ListWidget;
        (*member)->setItemSize(presets.tileSize);
        // The order of insertion makes the page index, so it has to match the cases in list().
        mListStack->addWidget(*member);
    }
    mListStack->setCurrentIndex(0);
    // These two loops run before the folders are added, so each list begins with its none tile,
    // then its add tile.
    for (int role = 0; role < 3; ++role) list(role)->addNoneItem();
    for (int role = 0; role < 3; ++role) list(role)->addAddItem(presets.addTileKind);
    for (int role = 0; role < 3; ++role) {
        connect(list(role), &ListWidget::signal_clicked, this, [this, role](const QString& file) {
            // The signal goes out only when setSelectedAnimation returns true.
            if (setSelectedAnimation(role, file)) emit signal_ValueChangged();
        });
    }

    const QStringList folders[] = {assetFolders(presets.entrance), assetFolders(presets.exit),
                                   assetFolders(presets.loop)};
    for (int index = 0; index < folders[0].size(); ++index) {
        for (int role = 0; role < 3; ++role) list(role)->addItem(folders[role].value(index), 0);
    }
}

AnimationPresetSettingPanel::~AnimationPresetSettingPanel() = default;

void AnimationPresetSettingPanel::updateParamToModel() {}

void AnimationPresetSettingPanel::setCurrentPage(int index) {
    // With three pages, 0 to 2 switch; any other index leaves the current page showing.
    if (index >= 0 && index < mListStack->count()) mListStack->setCurrentIndex(index);
}

// Null for a role outside 0 to 2; the constructor's loops stay within that range and use the
// result unchecked.
ListWidget* AnimationPresetSettingPanel::list(int role) const {
    switch (role) {
        case 0:
            return mEntranceList;
        case 1:
            return mExitList;
        case 2:
            return mLoopList;
        default:
            return nullptr;
    }
}

}  // namespace KYZUVideoEngine::Cutbench
