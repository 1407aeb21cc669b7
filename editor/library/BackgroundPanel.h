#pragma once

#include "editor/panels/LayerSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class ColorDialog;
class CPushButton;

// The background library: the project's background colour as a swatch
// beside "选择颜色"; a click asks for a colour (on white every time) and
// hands it to the swatch and the preview player. A cancelled dialog
// changes nothing. The colour lives in the player, not here. GUI thread;
// owned by its Qt parent.
class BackgroundPanel : public LayerSettingPanel {
public:
    explicit BackgroundPanel(QWidget* parent = nullptr);
    ~BackgroundPanel() override;

    void chooseBackgroundColor();
    // Tests answer in the dialog's place; null restores the system dialog.
    // The dialog stays its owner's.
    void setColorDialog(ColorDialog* dialog) { mColorDialog = dialog; }
    CPushButton* swatch() const { return mSwatch; }

private:
    CPushButton* mSwatch = nullptr;
    ColorDialog* mColorDialog = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
