#pragma once

#include <QString>
#include <QVBoxLayout>

class QDoubleSpinBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace KYZUVideoEngine::Cutbench {

// A column headed by a white caption, to which rows of a horizontal slider
// and a spin box are appended. Slider and spin box of a row show the same
// value: moving one sets the other (a decimal value reaches the slider
// truncated toward zero). The rows set no range, step or decimals; the
// caller sets them on the widgets handed back. Owned by the layout or
// widget it is put into. GUI thread only.
class GeneralSettingPanelGroup : public QVBoxLayout {
    Q_OBJECT

public:
    explicit GeneralSettingPanelGroup(const QString& title);
    // The caption one point larger, with the companion (none when null) at
    // the right end of the caption's line.
    GeneralSettingPanelGroup(const QString& title, QWidget* companion);

    void addDoubleSliderRow(const QString& caption, QSlider*& slider, QDoubleSpinBox*& spinBox);
    void addIntSliderRow(const QString& caption, QSlider*& slider, QSpinBox*& spinBox);

    QLabel* captionLabel() const { return mCaption; }

private:
    void makeCaption(const QString& title);
    QHBoxLayout* addSliderRow(const QString& caption, int captionSizeChange, QSlider*& slider);

    QLabel* mCaption = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
