/*
 * Edits the transition selected on the timeline: a slider sets its length and a button removes it.
 * Each action starts with currentTransitionClip, which leads from the transition to the clip
 * owning it and to that clip's model, where the length is stored. The model counts seconds and the
 * slider tenths, so 1.5 s stands at 15.
 */
#include "editor/settings/TransitionSettingPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QAbstractSlider>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/helper/Geometry.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The library's page index of the host.
constexpr int kLibraryPage = 15;

// Tenths of a value held to what an int slider takes; a value that is no
// number gives 0.
int clampedTenths(double tenths) {
    // Tested first because std::clamp lets a NaN through and casting one to int is undefined.
    // Infinity gives 0 here too, not INT_MAX.
    if (!std::isfinite(tenths)) return 0;
    return static_cast<int>(std::clamp(tenths, 0.0, double(INT_MAX)));
}

}  // namespace

TransitionSettingPanel::TransitionSettingPanel(QWidget* /*parent*/)
    : ScrollSettingPanel(nonEmptyStringList(QString::fromUtf8("编辑")),
                         nonEmptyStringList(QStringLiteral(":topIcons/topIcons/edit.png")),
                         nonEmptyStringList(QStringLiteral(":topIcons/topIcons/edit_active.png"))) {
    mDeleteButton = new CPushButton;
    mDeleteButton->setBorderImages(QStringLiteral(":centerBarIcons/centerBarIcons/delete.png"), QString());
    mDeleteButton->setFixedSize(20, 20);
    QHBoxLayout* deleteRow = createTitleRow(QString::fromUtf8("删除转场"));
    deleteRow->addWidget(mDeleteButton, 0);
    contentLayout()->addLayout(deleteRow, 0);
    contentLayout()->addLayout(
        createSliderRow(QString::fromUtf8("时长设置"), &mDurationSlider, QStringLiteral("%1s")), 0);
    connect(mDeleteButton, &QAbstractButton::clicked, this, [this] { onDeleteClicked(); });
    connect(mDurationSlider, &QAbstractSlider::valueChanged, this,
            [this](int value) { onDurationChanged(value); });
}

TransitionSettingPanel::~TransitionSettingPanel() = default;

// Whole seconds show no decimals: 1.5 gives "1.5s" and 2.0 gives "2s".
QString TransitionSettingPanel::secondsText(double seconds) {
    return QStringLiteral("%1s").arg(seconds);
}

// A transition may last half of the shorter clip: lengths of 5 and 3 s give 3 / 2 * 10 = 15
// tenths.
int TransitionSettingPanel::maximumTenths(double ownerSeconds, double nextSeconds) {
    if (!std::isfinite(ownerSeconds) || !std::isfinite(nextSeconds)) return 0;
    const double limit = ownerSeconds > nextSeconds ? nextSeconds : ownerSeconds;
    // Held before the cast: the lengths come from the engine.
    return clampedTenths(limit / 2 * 10);
}

// Both outputs are set only when the result is true; on false they are left as they were.
bool TransitionSettingPanel::currentTransitionClip(TrackControllerItem** owner,
                                                   AssetTrackItemModel** model) const {
    TrackTransitionItem* transition = TrackControllerManager::instance()->currentTransition();
    TrackControllerItem* clip = transition ? transition->controllerItem() : nullptr;
    // Transitions sit on media clips only; anything else is refused.
    auto* media = clip ? dynamic_cast<AssetTrackItemModel*>(clip->itemModel()) : nullptr;
    if (!media) return false;
    *owner = clip;
    *model = media;
    return true;
}

void TransitionSettingPanel::updateParamToModel() {
    TrackControllerItem* owner = nullptr;
    AssetTrackItemModel* model = nullptr;
    if (!currentTransitionClip(&owner, &model)) return;
    const float length = model->transitionDuration();
    TrackControllerObject* row = owner->trackObject();
    TrackControllerItem* next = row ? row->nextItem(owner->uuid()) : nullptr;
    // Without a following clip the length counts as 0, which makes the slider's maximum 0.
    const float nextLength =
        next && next->itemModel() ? static_cast<float>(next->itemModel()->duration()) : 0.0f;
    {
        // A maximum below the current value moves the slider. Unblocked, that would run
        // onDurationChanged and write the reduced length into the clip.
        const QSignalBlocker blocker(mDurationSlider);
        mDurationSlider->setMaximum(maximumTenths(model->duration(), nextLength));
    }
    const float tenths = length * 10.0f;
    // The text comes from the stored length, not the slider: 1.25 s reads "1.25s" while the slider
    // gets 12.
    updateSliderText(mDurationSlider, clampedTenths(tenths), secondsText(length));
}

void TransitionSettingPanel::onDurationChanged(int value) {
    const float seconds = roundToDecimals(static_cast<float>(value) / 10.0f, 1);
    // Set before the lookup, so the label follows the slider even when no transition is selected.
    if (QLabel* label = labelForSlider(mDurationSlider)) label->setText(secondsText(seconds));
    TrackControllerItem* owner = nullptr;
    AssetTrackItemModel* model = nullptr;
    if (!currentTransitionClip(&owner, &model)) return;
    model->setTransitionDuration(seconds);
    ProjectModel::instance()->refreshCurrentFrame();
}

void TransitionSettingPanel::onDeleteClicked() {
    TrackControllerItem* owner = nullptr;
    AssetTrackItemModel* model = nullptr;
    if (!currentTransitionClip(&owner, &model)) return;
    // The block is deleted here: nothing of it is used afterwards.
    TrackControllerManager::instance()->removeTransitionOf(owner);
    // The transition this page showed is gone, so the host switches to the library page before the
    // frame is drawn again.
    ProjectModel::instance()->showSettingPanel(kLibraryPage);
    ProjectModel::instance()->refreshCurrentFrame();
}

}  // namespace KYZUVideoEngine::Cutbench
