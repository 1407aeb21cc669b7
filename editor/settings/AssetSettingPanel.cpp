/*
 * Holds the seven pages of a media clip in one stack and switches them by tab. A tab change
 * reaches setCurrentPage, which shows the page and then picks the canvas editor that fits it.
 * Changes reported by the pages are passed on as this panel's own signal, and a refresh runs
 * through all of them. Tab texts, icons, stack positions and Page values share one numbering and
 * have to change together.
 */
#include "editor/settings/AssetSettingPanel.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/settings/AssetAnimationSettingPanel.h"
#include "editor/settings/AssetColorSettingPanel.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/AssetEffectSettingPanel.h"
#include "editor/settings/AssetFilterSettingPanel.h"
#include "editor/settings/AssetMaskSettingPanel.h"
#include "editor/settings/AssetSpeedSettingPanel.h"
#include "editor/settings/SelectedClip.h"
#include "editor/timeline/TrackControllerManager.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The tab bar's texts of one kind; the effect tab shows the library's
// effect pictures.
QStringList tabTitles() {
    // Parallel to the two icon lists below: the entry at index 3 is the effect tab in each. A new
    // tab needs an entry at the same place in all three.
    return nonEmptyStringList(QString::fromUtf8("编辑"), QString::fromUtf8("滤镜"), QString::fromUtf8("动画"),
                              QString::fromUtf8("特效"), QString::fromUtf8("色彩"), QString::fromUtf8("遮罩"),
                              QString::fromUtf8("变速"));
}

QStringList tabIcons() {
    return nonEmptyStringList(":/topIcons/topIcons/edit.png", ":/topIcons/topIcons/filter.png",
                              ":/topIcons/topIcons/animation.png", ":/eachGroup/eachGroup/effect.png",
                              ":/topIcons/topIcons/color.png", ":/topIcons/topIcons/mask.png",
                              ":/topIcons/topIcons/speed.png");
}

QStringList tabActiveIcons() {
    return nonEmptyStringList(":/topIcons/topIcons/edit_active.png", ":/topIcons/topIcons/filter_active.png",
                              ":/topIcons/topIcons/animation_active.png",
                              ":/eachGroup/eachGroup/effect_active.png",
                              ":/topIcons/topIcons/color_active.png", ":/topIcons/topIcons/mask_active.png",
                              ":/topIcons/topIcons/speed_active.png");
}

}  // namespace

AssetSettingPanel::AssetSettingPanel(QWidget* parent)
    : LayerSettingPanel(tabTitles(), tabIcons(), tabActiveIcons(), parent) {
    mPageStack = new QStackedLayout;
    mPageStack->setSpacing(0);
    mPageStack->setContentsMargins(0, 0, 0, 0);
    mMainLayout->addLayout(mPageStack, 0);

    mEditPage = new AssetEditSettingPanel(this);
    mColorPage = new AssetColorSettingPanel(this);
    mAnimationPage = new AssetAnimationSettingPanel(this);
    mEffectPage = new AssetEffectSettingPanel(this);
    mFilterPage = new AssetFilterSettingPanel(this);
    mMaskPage = new AssetMaskSettingPanel(this);
    mSpeedPage = new AssetSpeedSettingPanel(this);
    // The stack follows the tab order, not the order of creation above: edit 0, filter 1,
    // animation 2, effect 3, colour 4, mask 5, speed 6. A tab's index is used directly as the
    // stack index, so a swap here would open the wrong page.
    for (ScrollSettingPanel* tabPage : std::vector<ScrollSettingPanel*>{
             mEditPage, mFilterPage, mAnimationPage, mEffectPage, mColorPage, mMaskPage, mSpeedPage}) {
        mPageStack->addWidget(tabPage);
    }
    // Set on the stack directly, not through setCurrentPage, so that building the panel leaves the
    // canvas editor alone.
    mPageStack->setCurrentIndex(EditPage);

    connect(this, &LayerSettingPanel::signal_optionChanged, this, &AssetSettingPanel::setCurrentPage);
    // Only the set of pages matters here; the order has no effect on the connections.
    for (ScrollSettingPanel* changing : refreshOrder()) {
        connect(changing, &ScrollSettingPanel::signal_ValueChangged, this,
                &AssetSettingPanel::signal_ValueChangged);
    }
}

// Serves both the refresh and the signal forwarding. A page put into the stack but left out here
// would neither be refreshed nor have its changes passed on.
std::vector<ScrollSettingPanel*> AssetSettingPanel::refreshOrder() const {
    return {mEditPage, mColorPage, mAnimationPage, mEffectPage, mFilterPage, mMaskPage, mSpeedPage};
}

void AssetSettingPanel::setCurrentPage(int index) {
    // An index outside the stack keeps the shown page, but the canvas editor is still brought in
    // line with it.
    if (index >= 0 && index < mPageStack->count()) mPageStack->setCurrentIndex(index);
    updateCanvasEditor();
}

void AssetSettingPanel::updateCanvasEditor() {
    auto* clip = selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
    if (!clip) return;
    ProjectModel* project = ProjectModel::instance();
    if (mPageStack->currentIndex() == MaskPage) {
        // A clip without a mask leaves the canvas editor as it is; the transform editor is not
        // brought up on this page.
        if (clip->hasMask()) project->showMaskEditor(clip);
        return;
    }
    // Every page but the mask page shares this choice: the transform editor shows only while the
    // time pointer is in the current item, and otherwise the canvas editor is cleared.
    if (TrackControllerManager::instance()->isTimePointerInCurrentItem(0)) {
        project->showTransformEditor(clip);
    } else {
        project->clearCanvasEditor();
    }
}

void AssetSettingPanel::updateParamToModel() {
    // Hidden pages are refreshed as well, which is why setCurrentPage can switch without reading
    // the clip again.
    for (ScrollSettingPanel* refreshed : refreshOrder()) refreshed->updateParamToModel();
}

int AssetSettingPanel::currentPage() const {
    return mPageStack->currentIndex();
}

ScrollSettingPanel* AssetSettingPanel::page(Page index) const {
    if (index < 0 || index >= mPageStack->count()) return nullptr;
    // The cast relies on the constructor putting nothing but ScrollSettingPanel pages into the
    // stack.
    return static_cast<ScrollSettingPanel*>(mPageStack->widget(index));
}

}  // namespace KYZUVideoEngine::Cutbench
