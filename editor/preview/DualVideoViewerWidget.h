#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class BaseViewerWidget;
class CComboBox;
class CPushButton;

// The preview panel of the main window: the viewer above a row with the
// time display, back, play/pause and forward buttons and the aspect-ratio
// choice, whose presses become player, audio and project-model calls.
class DualVideoViewerWidget : public QWidget {
    Q_OBJECT

public:
    explicit DualVideoViewerWidget(QWidget* parent = nullptr);
    ~DualVideoViewerWidget() override;

    BaseViewerWidget* viewerWidget() const;
    CPushButton* playButton() const;
    QLabel* timeLabel() const;
    CComboBox* aspectChoice() const;
    // Whether the pointer lies over the panel.
    bool isCursorInside() const;

public slots:
    void startPlayer();
    void pausePlayer();
    void resetPlayer();
    bool isPlaying();
    // Frame counts shown as times at the rate given as the third argument.
    void setTimeLabel(int currentTime, int total, int frame);
    void playBtnEvent(int status);
    void backBtnEvent();
    void forwardBtnEvent();
    // 0 16:9, 1 4:3, 2 1:1, 3 3:4, 4 9:16. When the project cannot take the
    // size, the choice goes back to the one in use and a box says so.
    void changeContextSize(int index);

signals:
    void shouldSnapCurrentFrame();
    void shouldRecordVideo();
    void shouldToggleSettingPanel(bool show);
    void shouldToggleSectionPanel(bool show);

private slots:
    void playerProgressUpdated(long frame);
    void playerStopped();
    void updateFrame(long frame);

private:
    void makeConnections();
    // Back or forward by seconds (negative back).
    void jumpBy(int seconds);

    QVBoxLayout* mMainLayout = nullptr;
    BaseViewerWidget* mViewer = nullptr;
    QHBoxLayout* mControlRow = nullptr;
    CPushButton* mPlayButton = nullptr;
    CPushButton* mBackButton = nullptr;
    CPushButton* mForwardButton = nullptr;
    CComboBox* mAspectChoice = nullptr;
    // The choice of the size the project has.
    int mAspectIndex = 0;
    QLabel* mTimeLabel = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
