#pragma once

#include "Render/Edit/KYZUProgressInterpolatorType.h"
#include "editor/settings/ScrollSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class CPushButton;
class KeyFrameListWidget;

// The page of a key frame picked on the timeline ("关键帧效果"): a reverse
// order button, the easing heading with its nine choices, and an apply to
// all button. They edit the key frames of the current key frame's clip
// (the marker clicked last) while a media, sticker or text clip (the kinds
// that carry key frames) is selected: a choice makes the current key frame
// ease with the choice's type, apply to all gives the current key frame's
// easing to every key frame of the clip, and reverse order plays the
// clip's motion backwards in time (TrackItemModel::reverseKeyFrames; the
// markers move with their key frames). An edit that
// changes a key frame redraws the preview once and reloads the canvas
// editor; the page emits nothing. Without a current key frame, or with no
// such clip selected, nothing happens. Showing the page changes none of
// its widgets. GUI thread only.
class KeyFrameSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    // Made without a parent whatever is passed: the host's stack adopts it.
    explicit KeyFrameSettingPanel(QWidget* parent = nullptr);
    ~KeyFrameSettingPanel() override;

    void updateParamToModel() override;

    CPushButton* reverseButton() const { return mReverseButton; }
    CPushButton* applyToAllButton() const { return mApplyToAllButton; }
    KeyFrameListWidget* interpolationList() const { return mInterpolationList; }

signals:
    void signal_ValueChangged();

private:
    void onInterpolationChosen(KYEdit::KYZUProgressInterpolatorType type);
    void onApplyToAll();
    void onReverse();
    CPushButton* createKeyFrameButton();

    CPushButton* mReverseButton = nullptr;
    CPushButton* mApplyToAllButton = nullptr;
    KeyFrameListWidget* mInterpolationList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
