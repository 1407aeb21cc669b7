/*
 * Builds the bar and turns its clicks into calls on the timeline's controller manager. A tool
 * click reaches its slot whatever the button's status, so each slot tests the status before it
 * passes the command on. The zoom buttons do no zooming themselves: they move the slider, whose
 * value change is relayed as the bar's own signal. Drags, button steps and values set from outside
 * therefore leave the bar by one path.
 */
#include "editor/app/CenterBarWidget.h"

#include <array>

#include <QHBoxLayout>

#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CSlider.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The ruler's seconds per label at its zoom levels; three zoom steps belong
// to each entry after the first.
constexpr std::array<int, 7> kRulerScales{0, 120, 60, 30, 10, 4, 1};
// Six entries follow the first, at three steps each: 18, the slider's upper end. One more scale in
// the array would raise it to 21.
constexpr int kZoomLevels = (static_cast<int>(kRulerScales.size()) - 1) * 3;

const QString kIcons = QStringLiteral(":centerBarIcons/centerBarIcons/");

// Asked for at each click and not kept, so building the bar does not touch the manager.
TrackControllerManager* clips() {
    return TrackControllerManager::instance();
}

}  // namespace

CenterBarWidget::CenterBarWidget(QWidget* parent) : QWidget(parent) {
    setFixedHeight(30);
    // Must exist before the first addToolButton call, which appends to it.
    mLayout = new QHBoxLayout(this);
    mLayout->setSpacing(30);
    mLayout->setContentsMargins(20, 3, 30, 3);

    // The order of these calls is the order on screen, left to right. The ids in toolButton follow
    // the same order, but are matched by hand there.
    mDeleteButton =
        addToolButton(kIcons + "delete.png", kIcons + "delete_highlight.png", QString::fromUtf8("删除片段"));
    mSplitButton =
        addToolButton(kIcons + "separate", kIcons + "separate_highlight.png", QString::fromUtf8("分割片段"));
    mCopyButton =
        addToolButton(kIcons + "copy", kIcons + "copy_highlight.png", QString::fromUtf8("复制片段"));
    mKeyFrameButton = addToolButton(kIcons + "add_key_frame", kIcons + "add_key_frame_active.png",
                                    QString::fromUtf8("添加关键帧"));
    mFreezeButton =
        addToolButton(kIcons + "timer", kIcons + "timer_active.png", QString::fromUtf8("视频定格"));
    // Takes up the spare width, which keeps the tools at the left and the zoom box at the right.
    mLayout->addStretch();

    auto* zoomBox = new QHBoxLayout();
    zoomBox->setContentsMargins(0, 0, 0, 0);
    zoomBox->setSpacing(15);
    mZoomOutButton = addZoomButton(kIcons + "narrow.png", kIcons + "narrow_active.png");
    mZoomSlider = new CSlider(Qt::Horizontal, this);
    mZoomSlider->setFixedWidth(100);
    // Qt moves a value outside the new range to its nearest end. The slider's signal is connected
    // only further down, so that move is not announced as a zoom change.
    mZoomSlider->setRange(1, kZoomLevels);
    mZoomInButton = addZoomButton(kIcons + "amplify.png", kIcons + "amplify_active.png");
    // addZoomButton leaves the placing to its caller, unlike addToolButton, so the three parts are
    // lined up here.
    zoomBox->addWidget(mZoomOutButton);
    zoomBox->addWidget(mZoomSlider);
    zoomBox->addWidget(mZoomInButton);
    mLayout->addLayout(zoomBox);

    setStyleSheet(QStringLiteral("QToolTip{background-color:rgb(125,125,125);font-size:10px}"));

    connect(mDeleteButton, &CImgButton::clicked, this, &CenterBarWidget::deleteBtnEvent);
    connect(mSplitButton, &CImgButton::clicked, this, &CenterBarWidget::separateBtnEvent);
    connect(mCopyButton, &CImgButton::clicked, this, &CenterBarWidget::copyBtnEvent);
    connect(mKeyFrameButton, &CImgButton::clicked, this, &CenterBarWidget::addKeyFrameEvent);
    connect(mFreezeButton, &CImgButton::clicked, this, &CenterBarWidget::timerBtnEvent);
    // Connected signal to signal, so the new value goes out as it is.
    connect(mZoomSlider, &QAbstractSlider::valueChanged, this, &CenterBarWidget::signal_scaleValueChanged);
    connect(mZoomInButton, &QPushButton::clicked, this, &CenterBarWidget::amplifyBtnEvent);
    connect(mZoomOutButton, &QPushButton::clicked, this, &CenterBarWidget::narrowBtnEvent);
}

CImgButton* CenterBarWidget::addToolButton(const QString& normal, const QString& highlighted,
                                           const QString& toolTip) {
    auto* button = new CImgButton(this);
    button->setToolTip(toolTip);
    // The order counts: the normal picture goes in first and the highlighted one second, in line
    // with the statuses 0 for off and 1 for on.
    button->addImageStatus(normal);
    button->addImageStatus(highlighted);
    // The status holds whether the command may run, so a click must not move it on;
    // setToolButtonEnabled is what changes it here.
    button->setCycleStatusOnClick(false);
    button->setFixedSize(20, 20);
    mLayout->addWidget(button);
    return button;
}

CPushButton* CenterBarWidget::addZoomButton(const QString& normal, const QString& pressed) {
    auto* button = new CPushButton(this);
    button->setBorderImages(normal, pressed);
    button->setFixedSize(20, 20);
    return button;
}

CImgButton* CenterBarWidget::toolButton(int id) const {
    switch (id) {
        case 1:
            return mDeleteButton;
        case 2:
            return mSplitButton;
        case 3:
            return mCopyButton;
        case 4:
            return mKeyFrameButton;
        case 5:
            return mFreezeButton;
        default:
            return nullptr;
    }
}

CSlider* CenterBarWidget::zoomSlider() const {
    return mZoomSlider;
}

void CenterBarWidget::setToolButtonEnabled(int id, bool enabled) {
    if (CImgButton* button = toolButton(id)) button->setCurrentStatus(enabled ? 1 : 0);
}

void CenterBarWidget::setToolButtonTip(int id, const QString& tip) {
    if (CImgButton* button = toolButton(id)) button->setToolTip(tip);
}

// Read at the moment of the click, so the latest status set decides. Any value other than 1 counts
// as off.
bool CenterBarWidget::isOn(const CImgButton* button) {
    return button->currentStatus() == 1;
}

// The slider keeps its value between 1 and 18. From 9 this gives 10 and one scale signal; at 18
// the value stays, and no signal is sent.
void CenterBarWidget::amplifyBtnEvent() {
    mZoomSlider->setValue(mZoomSlider->value() + 1);
}

// The mirror case: at 1 the value stays and nothing is signalled.
void CenterBarWidget::narrowBtnEvent() {
    mZoomSlider->setValue(mZoomSlider->value() - 1);
}

void CenterBarWidget::scaleSliderEvent(int /*value*/) {}

// The current key frame while a marker is current, else the clip.
void CenterBarWidget::deleteBtnEvent() {
    if (isOn(mDeleteButton)) clips()->deleteCurrentSelection();
}

// Like the commands below, it hands over no clip and no time; the manager works from its own
// current state.
void CenterBarWidget::copyBtnEvent() {
    if (isOn(mCopyButton)) clips()->duplicateCurrentItem();
}

void CenterBarWidget::addKeyFrameEvent() {
    if (isOn(mKeyFrameButton)) clips()->addKeyFrameAtCurrentTime();
}

void CenterBarWidget::timerBtnEvent() {
    if (isOn(mFreezeButton)) clips()->freezeFrameAtCurrentTime();
}

void CenterBarWidget::separateBtnEvent() {
    if (isOn(mSplitButton)) clips()->splitCurrentItem();
}

}  // namespace KYZUVideoEngine::Cutbench
