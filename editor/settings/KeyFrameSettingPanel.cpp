#include "editor/settings/KeyFrameSettingPanel.h"

#include <map>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackItemModel.h"
#include "editor/settings/KeyFrameListWidget.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackKeyFrameItem.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

using namespace KYEdit;

// The choices in grid order, each caption naming the curve its tile
// applies: the curve's family (弹跳 bounce, 弹性 elastic, 指数 exponential,
// 二次 quadratic) and how it eases (入 in, 出 out, 入出 in and out); 硬切
// (hard cut) holds the value until the next key frame.
struct Easing {
    const char* caption;
    KYZUProgressInterpolatorType type;
};
constexpr Easing kEasings[] = {
    {"硬切", KYZUProgressInterpolatorHold},
    {"弹跳入", KYZUProgressInterpolatorBounceIn},
    {"弹跳入出", KYZUProgressInterpolatorBounceInOut},
    {"弹性入", KYZUProgressInterpolatorElasticIn},
    {"弹性出", KYZUProgressInterpolatorElasticOut},
    {"指数入出", KYZUProgressInterpolatorExponentialInOut},
    {"指数入", KYZUProgressInterpolatorExponentialIn},
    {"指数出", KYZUProgressInterpolatorExponentialOut},
    {"二次入出", KYZUProgressInterpolatorQuadraticEaseInOut},
};

bool carriesKeyFrames(const TrackControllerItem* item) {
    const int kind = item ? item->contentType() : 0;
    return kind == TrackContentMedia || kind == TrackContentSticker || kind == TrackContentText;
}

// The current key frame and its clip's model: the marker clicked last,
// while a clip that carries key frames is selected. The marker's clip is
// the one edited: a press on a marker of another clip leaves the
// selection as it is, and the page stands for the marker pressed.
struct MarkedKeyFrame {
    TrackControllerItem* clip = nullptr;
    TrackItemModel* model = nullptr;
    int timeMs = -1;
};

MarkedKeyFrame markedKeyFrame() {
    TrackControllerManager* timeline = TrackControllerManager::instance();
    if (!timeline || !carriesKeyFrames(timeline->currentItem())) return {};
    TrackKeyFrameItem* marker = timeline->currentKeyFrame();
    TrackControllerItem* owner = marker ? marker->owner() : nullptr;
    if (!carriesKeyFrames(owner)) return {};
    auto* model = dynamic_cast<TrackItemModel*>(owner->itemModel());
    return model ? MarkedKeyFrame{owner, model, marker->timeMs()} : MarkedKeyFrame{};
}

// The changed key frames drawn, and the canvas frame moved to where they
// put the clip now.
void showKeyFrameChange() {
    ProjectModel::instance()->refreshCurrentFrame();
    ProjectModel::instance()->updateCanvasEditor();
}

}  // namespace

KeyFrameSettingPanel::KeyFrameSettingPanel(QWidget* /*parent*/)
    : ScrollSettingPanel(nonEmptyStringList(QString::fromUtf8("关键帧效果")),
                         nonEmptyStringList(QStringLiteral(":topIcons/topIcons/key_frame.png")),
                         nonEmptyStringList(QStringLiteral(":topIcons/topIcons/key_frame_active.png"))) {
    mReverseButton = createKeyFrameButton();
    QHBoxLayout* reverse = createTitleRow(QString::fromUtf8("倒叙"));
    reverse->addWidget(mReverseButton, 0);
    reverse->addStretch();
    contentLayout()->addLayout(reverse, 0);
    contentLayout()->addLayout(createTitleRow(QString::fromUtf8("曲线缓动")), 0);
    mApplyToAllButton = createKeyFrameButton();
    QHBoxLayout* applyToAll = createTitleRow(QString::fromUtf8("应用到全部"));
    applyToAll->addWidget(mApplyToAllButton, 0);
    applyToAll->addStretch();
    contentLayout()->addLayout(applyToAll, 0);
    mInterpolationList = new KeyFrameListWidget;
    int index = 1;
    for (const Easing& easing : kEasings) {
        mInterpolationList->addItem(
            QStringLiteral(":settingIcons/settingIcons/key_frame_index_%1").arg(index++),
            QString::fromUtf8(easing.caption), easing.type);
    }
    contentLayout()->addWidget(mInterpolationList, 0);
    connect(mInterpolationList, &KeyFrameListWidget::signal_changedIndex, this,
            [this](KYZUProgressInterpolatorType type) { onInterpolationChosen(type); });
    connect(mReverseButton, &CPushButton::clicked, this, [this] { onReverse(); });
    connect(mApplyToAllButton, &CPushButton::clicked, this, [this] { onApplyToAll(); });
}

KeyFrameSettingPanel::~KeyFrameSettingPanel() = default;

void KeyFrameSettingPanel::updateParamToModel() {}

CPushButton* KeyFrameSettingPanel::createKeyFrameButton() {
    auto* button = new CPushButton;
    button->setFixedSize(20, 20);
    button->setBorderImages(QStringLiteral(":topIcons/topIcons/key_frame_active.png"), QString());
    return button;
}

void KeyFrameSettingPanel::onInterpolationChosen(KYZUProgressInterpolatorType type) {
    const MarkedKeyFrame marked = markedKeyFrame();
    if (marked.model && marked.model->setKeyFrameInterpolation(marked.timeMs, type)) showKeyFrameChange();
}

void KeyFrameSettingPanel::onApplyToAll() {
    const MarkedKeyFrame marked = markedKeyFrame();
    if (marked.model && marked.model->applyKeyFrameInterpolationToAll(marked.timeMs)) showKeyFrameChange();
}

// The key frames move in time, and their markers with them.
void KeyFrameSettingPanel::onReverse() {
    const MarkedKeyFrame marked = markedKeyFrame();
    const std::map<int, int> moves = marked.model ? marked.model->reverseKeyFrames() : std::map<int, int>();
    if (moves.empty()) return;
    marked.clip->moveKeyFrameItems(moves);
    marked.clip->layKeyFrameItems();
    showKeyFrameChange();
}

}  // namespace KYZUVideoEngine::Cutbench
