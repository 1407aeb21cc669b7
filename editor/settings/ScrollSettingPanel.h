#pragma once

#include <functional>

#include <QColor>
#include <QStringList>

#include "editor/panels/LayerSettingPanel.h"

class QAbstractSlider;
class QDoubleSpinBox;
class QHBoxLayout;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class CPushButton;
class CScrollAreaWidget;
class CateSelectorWidget;
class ColorDialog;

// The base of every setting page: a panel whose content is a vertical
// scroll area, with the property rows that several pages share. A page adds
// its rows to contentLayout(), top to bottom; its owner calls
// updateParamToModel each time it shows the page, and the page shows the
// selected clip's values there without writing anything back (sliders
// through updateSliderLabel or updateSliderText). A page emits
// signal_ValueChangged right after one of its handlers wrote into the
// clip's model, so that its owner redraws the preview. The row builders
// return a new layout without a parent and hand their widgets back through
// the pointer arguments (a null argument is skipped); they set each
// slider's range, not its value. GUI thread only.
class ScrollSettingPanel : public LayerSettingPanel {
    Q_OBJECT

public:
    // Called with each colour the user chose in a colour row, and with an
    // invalid colour when the user cancelled the dialog.
    using ColorCallback = std::function<void(const QColor&)>;

    // A page without tabs.
    explicit ScrollSettingPanel(QWidget* parent = nullptr);
    // A page under an icon tab bar, made without a parent (its owner's stack
    // adopts it).
    ScrollSettingPanel(const QStringList& titles, const QStringList& icons, const QStringList& activeIcons);
    // A page under a text tab bar.
    ScrollSettingPanel(const QStringList& titles, QWidget* parent = nullptr);

    // Shows the selected clip's values in the page's controls.
    virtual void updateParamToModel() = 0;

    // Deletes the scroll area: pages that lay out their own content call it
    // in their constructor and add their widgets to the main layout.
    void removeScrollArea();
    // Where the page's rows go (margins 18, 0, 100, 2, spacing 16); null
    // once the scroll area is removed.
    QVBoxLayout* contentLayout() const;

    // "透 明 度", 0 to 100, "%1%".
    QHBoxLayout* createOpacityRow(QAbstractSlider** slider);
    // "旋    转", -360 to 360, "%1°".
    QHBoxLayout* createRotationRow(QAbstractSlider** slider);
    // "缩    放", 0 to 1000, "%1%".
    QHBoxLayout* createScaleRow(QAbstractSlider** slider);
    // "音    量", 0 to 100, the plain number.
    QHBoxLayout* createVolumeRow(QAbstractSlider** slider);
    // "位    移" with the spin boxes "X" and "Y", each -10000 to 10000 and
    // taking the mouse wheel.
    QHBoxLayout* createPositionRow(QDoubleSpinBox** x, QDoubleSpinBox** y);
    // "遮    罩" with the none, circle, rectangle, hexagon and star buttons.
    QHBoxLayout* createMaskRow(CPushButton** none, CPushButton** circle, CPushButton** rectangle,
                               CPushButton** hexagon, CPushButton** star);
    // "旋转设置" with the rotate left, rotate right, vertical flip and
    // horizontal flip buttons.
    QHBoxLayout* createRotateButtonsRow(CPushButton** rotateLeft, CPushButton** rotateRight,
                                        CPushButton** verticalFlip, CPushButton** horizontalFlip);
    // The category row of "入场动画", "出场动画" and "循环动画".
    QHBoxLayout* createAnimationTabs(CateSelectorWidget** selector);
    // A CateSelectorWidget of 60 by 25 buttons, one per name, the first
    // checked; connect to it afterwards.
    QHBoxLayout* createCategoryRow(const QStringList& names, QWidget** selector);
    // The title with a 60 by 30 black swatch (a CPushButton) whose clicks
    // open the colour dialog and pass its answer to the callback; the row
    // never recolours the swatch itself.
    QHBoxLayout* createColorRow(const QString& title, QWidget** button, ColorCallback callback);

    // The dialog the colour rows ask; null (the default) for Qt's own. Not
    // owned.
    void setColorDialog(ColorDialog* dialog) { mColorDialog = dialog; }

signals:
    void signal_ValueChangged();

protected:
    QVBoxLayout* mScrollLayout = nullptr;
    CScrollAreaWidget* mScrollArea = nullptr;

private:
    void initScrollArea();
    QHBoxLayout* createRangedSliderRow(const QString& title, QAbstractSlider** slider, const QString& format,
                                       int minimum, int maximum);
    QColor chooseColor();

    ColorDialog* mColorDialog = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
