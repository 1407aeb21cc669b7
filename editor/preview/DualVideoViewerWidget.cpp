#include "editor/preview/DualVideoViewerWidget.h"

#include <algorithm>
#include <climits>

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "editor/helper/TimeText.h"
#include "editor/helper/UserNotice.h"
#include "editor/model/AudioManager.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/BaseViewerWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/preview/GLVideoPlayerHandler.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/widgets/CComboBox.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kButtonSide = 20;
constexpr int kTimePixelSize = 12;
constexpr int kRowSpacing = 15;
// How far back and forward jump, in seconds.
constexpr int kJumpSeconds = 4;

QString buttonLook(const char* picture) {
    return QStringLiteral(
               "QPushButton{border-image:url(:playerIcons/playerIcons/%1.png)}"
               "QPushButton:pressed{border-image:url(:playerIcons/playerIcons/%1_active.png)}"
               "\nQToolTip{background-color: #ffffff; color:#484848;}")
        .arg(QLatin1String(picture));
}

QSize projectSizeOf(int aspectIndex) {
    switch (aspectIndex) {
        case 1:
            return {1920, 1440};
        case 2:
            return {1080, 1080};
        case 3:
            return {1440, 1920};
        case 4:
            return {1080, 1920};
        default:
            return {1920, 1080};
    }
}

// The project's length in frames, held to the int range; counted under the
// render mutex, as a frame may be drawing.
int totalFramesOf(GLVideoPlayer* player) {
    return static_cast<int>(std::min<uint64_t>(player->lockedTotalFrames(), INT_MAX));
}

CPushButton* jumpButton(const char* picture) {
    auto* button = new CPushButton();
    button->setStyleSheet(buttonLook(picture));
    button->setFixedSize(kButtonSide, kButtonSide);
    return button;
}

}  // namespace

DualVideoViewerWidget::DualVideoViewerWidget(QWidget* parent) : QWidget(parent) {
    mMainLayout = new QVBoxLayout();
    mMainLayout->setSpacing(5);
    mMainLayout->setContentsMargins(5, 5, 5, 5);
    mViewer = new BaseViewerWidget();
    mControlRow = new QHBoxLayout();

    mTimeLabel = new QLabel();
    QFont font = mTimeLabel->font();
    font.setPixelSize(kTimePixelSize);
    mTimeLabel->setFont(font);
    mTimeLabel->setStyleSheet(QStringLiteral("color:white"));
    setTimeLabel(0, 0, 0);

    mPlayButton = new CPushButton();
    mPlayButton->addStatus(buttonLook("play"), QString());
    mPlayButton->addStatus(buttonLook("pause"), QString());
    mPlayButton->setFixedSize(kButtonSide, kButtonSide);
    mBackButton = jumpButton("back");
    mForwardButton = jumpButton("forward");

    mAspectChoice = new CComboBox();
    mAspectChoice->addItems({QStringLiteral("16:9"), QStringLiteral("4:3"), QStringLiteral("1:1"),
                             QStringLiteral("3:4"), QStringLiteral("9:16")});

    mControlRow->setContentsMargins(0, 0, 15, 0);
    mControlRow->addWidget(mTimeLabel);
    mControlRow->addStretch();
    mControlRow->addWidget(mBackButton);
    mControlRow->addWidget(mPlayButton);
    mControlRow->addWidget(mForwardButton);
    mControlRow->addStretch();
    mControlRow->addWidget(mAspectChoice);
    mControlRow->setSpacing(kRowSpacing);
    mMainLayout->addWidget(mViewer, 1);
    mMainLayout->addLayout(mControlRow);
    makeConnections();
    setLayout(mMainLayout);
}

// The player pauses once more while it is destroyed with the panel's
// children, when the buttons may already be gone: the panel stops
// listening first.
DualVideoViewerWidget::~DualVideoViewerWidget() {
    disconnect(mViewer->videoPlayer(), nullptr, this, nullptr);
    disconnect(mPlayButton, nullptr, this, nullptr);
}

void DualVideoViewerWidget::makeConnections() {
    GLVideoPlayer* player = mViewer->videoPlayer();
    connect(mPlayButton, &CPushButton::signal_currentStatus, this, &DualVideoViewerWidget::playBtnEvent);
    connect(player, &GLVideoPlayer::playFrameFinished, this, &DualVideoViewerWidget::updateFrame);
    // A pause from anywhere (a seek, the end) shows play again; when the
    // button showed pause, its status change stops the sound too.
    connect(player, &GLVideoPlayer::signal_pause, this, [this] { mPlayButton->setCurrentStatus(0); });
    connect(mBackButton, &QPushButton::clicked, this, &DualVideoViewerWidget::backBtnEvent);
    connect(mForwardButton, &QPushButton::clicked, this, &DualVideoViewerWidget::forwardBtnEvent);
    connect(mAspectChoice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DualVideoViewerWidget::changeContextSize);
}

BaseViewerWidget* DualVideoViewerWidget::viewerWidget() const {
    return mViewer;
}

CPushButton* DualVideoViewerWidget::playButton() const {
    return mPlayButton;
}

QLabel* DualVideoViewerWidget::timeLabel() const {
    return mTimeLabel;
}

CComboBox* DualVideoViewerWidget::aspectChoice() const {
    return mAspectChoice;
}

bool DualVideoViewerWidget::isCursorInside() const {
    return QRect(0, 0, width(), height()).contains(mapFromGlobal(QCursor::pos()));
}

void DualVideoViewerWidget::startPlayer() {
    mViewer->videoPlayer()->play();
    ProjectModel::instance()->audioManager()->start();
}

void DualVideoViewerWidget::pausePlayer() {
    mViewer->videoPlayer()->pause();
    ProjectModel::instance()->audioManager()->stop();
}

void DualVideoViewerWidget::resetPlayer() {
    mViewer->videoPlayer()->restart();
}

bool DualVideoViewerWidget::isPlaying() {
    return false;
}

void DualVideoViewerWidget::setTimeLabel(int currentTime, int total, int frame) {
    mTimeLabel->setText(formatFrameTime(std::max(currentTime, 0), frame, true, true) + QStringLiteral(" / ") +
                        formatFrameTime(total, frame, true, true));
}

// Play at the project's end starts again from its start.
void DualVideoViewerWidget::playBtnEvent(int status) {
    if (status == 0) {
        pausePlayer();
        return;
    }
    ProjectModel::instance()->clearCanvasEditor();
    GLVideoPlayer* player = mViewer->videoPlayer();
    if (player->currentEditManager() && !player->isPlaying()) {
        const int total = totalFramesOf(player);
        if (total > 0 && ProjectModel::instance()->currentFrame() >= total) {
            TrackControllerManager::instance()->setCurrentFramePosition(0);
            player->seek(0, false);
        }
    }
    startPlayer();
}

void DualVideoViewerWidget::backBtnEvent() {
    jumpBy(-kJumpSeconds);
}

void DualVideoViewerWidget::forwardBtnEvent() {
    jumpBy(kJumpSeconds);
}

// A jump is held within the project. While playing it sets where the next
// frame is drawn, from the frame the engine plays. While paused it starts
// from the frame the time pointer shows and moves the pointer (the project
// model's frame) and the picture there at once; the drawing brings the time
// label along (updateFrame).
void DualVideoViewerWidget::jumpBy(int seconds) {
    GLVideoPlayer* player = mViewer->videoPlayer();
    KYEdit::KYZUEditManager* engine = player->currentEditManager();
    if (!engine || !player->handler()) return;
    const bool playing = player->isPlaying();
    const int64_t from = playing ? static_cast<int64_t>(engine->currentFrame())
                                 : static_cast<int64_t>(ProjectModel::instance()->currentFrame());
    const int64_t wanted = from + int64_t{seconds} * engine->fps();
    const int target = static_cast<int>(std::clamp<int64_t>(wanted, 0, totalFramesOf(player)));
    if (playing) {
        player->seek(target, false);
        return;
    }
    TrackControllerManager::instance()->setCurrentFramePosition(target);
    ProjectModel::instance()->seekToFrame(target);
}

void DualVideoViewerWidget::changeContextSize(int index) {
    ProjectModel* model = ProjectModel::instance();
    const QSize wanted = projectSizeOf(index);
    model->setEditSize(wanted);
    const QSize kept(model->editWidth(), model->editHeight());
    if (kept == wanted) {
        mAspectIndex = index;
    } else {
        // The project could not be rebuilt and keeps its size: so does the
        // choice, and the user learns that the change did not happen.
        const QSignalBlocker quiet(mAspectChoice);
        mAspectChoice->setCurrentIndex(mAspectIndex);
        UserNotice::warn(this, QString::fromUtf8("无法更改画面比例"),
                         QString::fromUtf8("项目无法改为 %1（%2x%3），画面仍为 %4x%5。")
                             .arg(mAspectChoice->itemText(index))
                             .arg(wanted.width())
                             .arg(wanted.height())
                             .arg(kept.width())
                             .arg(kept.height()));
    }
    mViewer->fitToProjectSize();
}

void DualVideoViewerWidget::playerProgressUpdated(long /*frame*/) {}

void DualVideoViewerWidget::playerStopped() {}

// Playback ends here: once both picture and sound are through, the button
// shows play (which pauses the player and stops the sound), the label
// shows the total, and the timeline's pointer goes to the end.
void DualVideoViewerWidget::updateFrame(long frame) {
    const int rate = ProjectModel::instance()->fps();
    GLVideoPlayer* player = mViewer->videoPlayer();
    KYEdit::KYZUEditManager* engine = player->currentEditManager();
    if (!engine || !player->handler()) return;
    const bool end = engine->isComeToEnd();
    KYEdit::KYZUAudioManager* sound = engine->audioManager();
    const bool soundEnd = !sound || sound->isFinished();
    const int total = totalFramesOf(player);
    setTimeLabel(static_cast<int>(frame), total, rate);
    if (!end || !soundEnd) return;
    mPlayButton->setCurrentStatus(0);
    setTimeLabel(total, total, rate);
    TrackControllerManager::instance()->setCurrentFramePosition(total);
}

}  // namespace KYZUVideoEngine::Cutbench
