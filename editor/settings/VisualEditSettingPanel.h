#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;
class QDoubleSpinBox;

namespace KYZUVideoEngine::Cutbench {

class TrackItemModel;

// What the edit pages of the visual clips (media, sticker, text) share: the
// transform and opacity rows and their handlers. Each row builder appends
// its row to the content column and connects its controls; a handler looks
// the selected clip of the page's kind up, writes the converted value
// through the clip model's setter and emits signal_ValueChangged, and does
// nothing for no selection or a clip of another kind. Rotate buttons turn
// the clip by 90 degrees without wrapping the angle and leave the rotation
// slider where it is; flips negate the engine track's flag (the track keeps
// it under its own lock, so no engine lock is taken). Scale, rotation and
// opacity are read back in whole percent and degrees, truncated. The
// position row shows how far the clip's centre lies from the canvas centre
// (CanvasOffset), so a centred clip reads 0, 0 in every aspect; typed
// numbers are truncated to whole canvas pixels and place the centre that
// far from the canvas centre. GUI thread only.
class VisualEditSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

protected:
    VisualEditSettingPanel(int clipKind, QWidget* parent);

    // The selected clip's model when it is of the page's kind.
    TrackItemModel* selectedModel() const;

    void addRotateButtonsRow();
    void addScaleRow();
    void addRotationRow();
    void addPositionRow();
    void addOpacityRow();
    // Shows the model's transform and opacity in the rows that were made,
    // nothing written back.
    void updateTransformRows(const TrackItemModel& model);

    QAbstractSlider* mScaleSlider = nullptr;
    QAbstractSlider* mRotationSlider = nullptr;
    QAbstractSlider* mOpacitySlider = nullptr;
    QDoubleSpinBox* mXSpinBox = nullptr;
    QDoubleSpinBox* mYSpinBox = nullptr;

private:
    // Runs the edit on the selected clip's model and emits; nothing without one.
    template <class Edit>
    void editSelected(Edit edit);
    void rotateBy(float degrees);
    void flip(bool vertical);

    int mClipKind = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
