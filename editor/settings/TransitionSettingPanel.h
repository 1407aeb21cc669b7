#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

class AssetTrackItemModel;
class CPushButton;
class TrackControllerItem;

// The page of the transition picked on the timeline ("编辑"): a button
// that deletes it and a slider of its length in tenths of a second,
// labelled "%1s" ("1.5s", "2s"). A transition belongs to the media clip
// at whose right end it sits and blends it into the next clip of its row;
// it may last at most half the shorter of the two. The page looks up the
// timeline's current transition at every use and keeps no pointer to it.
// Each length change or delete redraws the paused preview once; the page
// emits no signal_ValueChangged. GUI thread only.
class TransitionSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    // Made without a parent whatever is passed: the host's stack adopts it.
    explicit TransitionSettingPanel(QWidget* parent = nullptr);
    ~TransitionSettingPanel() override;

    // The range from the two clips' lengths and the length; without a
    // current transition the controls stay as they are.
    void updateParamToModel() override;

    QAbstractSlider* durationSlider() const { return mDurationSlider; }
    CPushButton* deleteButton() const { return mDeleteButton; }

    // "%1s" of the seconds in the shortest form.
    static QString secondsText(double seconds);
    // The slider's maximum in tenths for the clips' lengths: half the
    // shorter, 0 without a next clip or for a length that is no number.
    static int maximumTenths(double ownerSeconds, double nextSeconds);

private:
    // The current transition's owning media clip and its model; false
    // without a current transition or a media clip's model behind it.
    bool currentTransitionClip(TrackControllerItem** owner, AssetTrackItemModel** model) const;
    void onDurationChanged(int value);
    void onDeleteClicked();

    QAbstractSlider* mDurationSlider = nullptr;
    CPushButton* mDeleteButton = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
