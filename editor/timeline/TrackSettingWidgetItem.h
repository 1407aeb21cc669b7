#pragma once

#include <QPixmap>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace KYZUVideoEngine::Cutbench {

class CPushButton;
class CSlider;

// The header of one timeline row in the header column: the icon of the
// row's clip kind and a visibility toggle, and for media and audio rows a
// mute toggle and a volume slider (0 to 100, 100 at first: the clips' own
// level). Its row makes it inside the column's content widget, keeps it at
// the row's y and deletes it. GUI thread only.
class TrackSettingWidgetItem : public QWidget {
    Q_OBJECT

public:
    TrackSettingWidgetItem(int kind, QWidget* parent = nullptr);

    void setAudioControlsVisible(bool shown);
    bool audioControlsVisible() const;
    // The slider's value.
    int volume() const;
    // The icon of the kind; empty for a kind without one.
    QPixmap kindIcon() const;

signals:
    // The visibility toggle changed: true shown, false hidden.
    void signal_visibleChange(bool visible);
    // The volume changed, 0 to 100.
    void signal_audioChange(int value);

private:
    // The toggles and the slider drive one another through these: muting
    // moves the slider to 0, unmuting to 100, and the slider at 0 shows
    // the muted toggle.
    void onVisibilityStatus(int status);
    void onAudioStatus(int status);
    void onVolume(int value);

    QHBoxLayout* mMainLayout = nullptr;
    int mKind = 0;
    CPushButton* mVisibilityButton = nullptr;
    QLabel* mKindIcon = nullptr;
    CPushButton* mAudioButton = nullptr;
    CSlider* mVolumeSlider = nullptr;
    bool mAudioControlsShown = false;
};

}  // namespace KYZUVideoEngine::Cutbench
