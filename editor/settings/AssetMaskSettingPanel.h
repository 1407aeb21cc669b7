#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;
class QCheckBox;
class QDoubleSpinBox;

namespace KYZUVideoEngine::Cutbench {

class ItemMaskModel;

// The mask page of a media clip: scale (percent, the same on both axes),
// rotation (whole degrees), position (whole pixels, the box's move from
// its place centred on the clip) and inversion of the clip's mask, and
// five shape buttons (none, circle, rectangle, hexagon,
// star: mask types 0 to 4). A shape resets the mask and the rows, then
// opens the canvas mask editor for the clip, or for none closes the canvas
// editor. The page and the canvas editor write the same mask model; the
// canvas has the page refreshed after its edits, so a refresh writes and
// emits nothing, the invert box included. GUI thread only.
class AssetMaskSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AssetMaskSettingPanel(QWidget* parent = nullptr);
    ~AssetMaskSettingPanel() override;

    void updateParamToModel() override;

private:
    void chooseShape(int maskType);
    // Runs the edit on the selected media clip's mask and emits; nothing
    // without one.
    template <class Edit>
    void editMask(Edit edit);

    QAbstractSlider* mScaleSlider = nullptr;
    QAbstractSlider* mRotationSlider = nullptr;
    QDoubleSpinBox* mXSpinBox = nullptr;
    QDoubleSpinBox* mYSpinBox = nullptr;
    QCheckBox* mInvertBox = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
