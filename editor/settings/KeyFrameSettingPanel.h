#pragma once

#include "Render/Edit/KYZUProgressInterpolatorType.h"
#include "editor/settings/ScrollSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class CPushButton;
class KeyFrameListWidget;

// The page of a key frame picked on the timeline ("关键帧效果"): a reverse
// order button, the easing heading with its nine choices, and an apply to
// all button. The engine's key frames take no easing from the page: a
// choice is accepted only while a media, sticker or text clip (the kinds
// that carry key frames) is selected, and it writes nothing, redraws
// nothing and emits nothing; the two buttons are connected to nothing.
// Showing the page changes none of its widgets. GUI thread only.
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
    CPushButton* createKeyFrameButton();

    CPushButton* mReverseButton = nullptr;
    CPushButton* mApplyToAllButton = nullptr;
    KeyFrameListWidget* mInterpolationList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
