/*
 * Shows a constant-speed page, a page of curve presets and a curve editor in one stack, and writes
 * the chosen speed to the selected media clip. The preset page's signals choose a preset or open
 * the editor; the editor's finished signal brings its segments back. The editor also turns control
 * points into speed segments, so a preset is loaded into it even while it is hidden. Confirmed
 * points are kept by the preset page, from where a later choice or opening reads them.
 */
#include "editor/settings/AssetSpeedSettingPanel.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "editor/helper/ValueUtilities.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/AssetCurvesSpeedWidget.h"
#include "editor/settings/AssetGeneralSpeedWidget.h"
#include "editor/settings/BesselCurveSettingView.h"
#include "editor/settings/BesselCurveSettingWidget.h"
#include "editor/settings/SpeedWrites.h"
#include "editor/widgets/CateSelectorWidget.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// These must match the order in which the constructor adds the pages, and the first two also the
// order of the categories, whose index goes to the stack unchanged.
constexpr int kGeneralPage = 0;
constexpr int kPresetPage = 1;
constexpr int kEditorPage = 2;

}  // namespace

AssetSpeedSettingPanel::AssetSpeedSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    removeScrollArea();
    QWidget* selector = nullptr;
    QHBoxLayout* categories = createCategoryRow(
        nonEmptyStringList(QString::fromUtf8("常规变速"), QString::fromUtf8("曲线变速")), &selector);
    mCategorySelector = static_cast<CateSelectorWidget*>(selector);
    mMainLayout->addLayout(categories, 0);
    mGeneralSpeedPage = new AssetGeneralSpeedWidget;
    mCurvesSpeedPage = new AssetCurvesSpeedWidget;
    mCurveEditor = new BesselCurveSettingWidget;
    mPageStack = new QStackedLayout;
    mMainLayout->addLayout(mPageStack, 0);
    mPageStack->addWidget(mGeneralSpeedPage);
    mPageStack->addWidget(mCurvesSpeedPage);
    mPageStack->addWidget(mCurveEditor);
    mMainLayout->addStretch();

    connect(mCategorySelector, &CateSelectorWidget::currentCateChanged, mPageStack,
            &QStackedLayout::setCurrentIndex);
    connect(mCurvesSpeedPage, &AssetCurvesSpeedWidget::signal_setCurrentPreset, this,
            [this](int index) { onPresetChosen(index); });
    connect(mCurveEditor, &BesselCurveSettingWidget::signal_finishedEdit, this,
            [this](const QList<QList<QPointF>>& segments) { onEditFinished(segments); });
    connect(mCurvesSpeedPage, &AssetCurvesSpeedWidget::signal_showEditWidget, this,
            &AssetSpeedSettingPanel::showCurveEditor);
}

void AssetSpeedSettingPanel::updateParamToModel() {
    mCurvesSpeedPage->updateParamToModel();
    mGeneralSpeedPage->updateParamToModel();
}

void AssetSpeedSettingPanel::showCurveEditor(bool show) {
    if (!show) {
        mPageStack->setCurrentIndex(kPresetPage);
        return;
    }
    // The preset page counts from 1, with 0 for none, and the editor from 0: preset 1 asks for
    // type 0.
    mCurveEditor->setPresetType(mCurvesSpeedPage->currentPreset() - 1);
    const QList<QPointF> edited = mCurvesSpeedPage->editedPoints();
    // A list the editor cannot load leaves the defaults just loaded.
    if (edited.size() > 1) mCurveEditor->setControlPoints(edited);
    mPageStack->setCurrentIndex(kEditorPage);
}

void AssetSpeedSettingPanel::loadPresetCurve() {
    const QList<QPointF> edited = mCurvesSpeedPage->editedPoints();
    // Checked first because the editor's view ignores a list it cannot load, which would leave the
    // previous preset's curve to be written to the clip.
    if (mCurveEditor->view()->isLoadable(edited)) {
        mCurveEditor->setControlPoints(edited);
    } else {
        mCurveEditor->setPresetType(mCurvesSpeedPage->currentPreset() - 1);
    }
}

void AssetSpeedSettingPanel::onPresetChosen(int index) {
    AssetTrackItemModel* clip = selectedMediaClip();
    if (index != 0) {
        loadPresetCurve();
        if (clip) clip->setSpeedCurve(mCurveEditor->curveSegments());
    } else if (clip) {
        clip->setSpeed(1.0f);
    }
    if (clip) {
        finishSpeedWrite();
    } else {
        relayoutSelectedClip();
    }
}

void AssetSpeedSettingPanel::onEditFinished(const QList<QList<QPointF>>& segments) {
    showCurveEditor(false);
    if (AssetTrackItemModel* clip = selectedMediaClip()) {
        clip->setSpeedCurve(segments);
        finishSpeedWrite();
    }
    // Kept without a selected clip too; the points, not the segments, are what the editor can load
    // again.
    mCurvesSpeedPage->setEditedPoints(mCurveEditor->controlPoints());
}

}  // namespace KYZUVideoEngine::Cutbench
