#pragma once

#include <map>

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAbstractSlider;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class CPushButton;
class LayerTopWidget;

// The base of every panel of the left column: a tab bar over a vertical
// layout to which a subclass appends its content, the tab bar's clicks
// re-emitted as signal_optionChanged, and the row builders of the setting
// pages. A slider row keeps its value label showing the slider's value
// through the row's format ("%1%", "%1°", "" for the plain number); the
// panel remembers which label belongs to which slider, so that a page can
// load a value into both without its own handlers running. Rows and buttons
// come without a parent: the caller places them, and the panel's widget
// tree then owns them. GUI thread only; owned by its Qt parent.
class LayerSettingPanel : public QWidget {
    Q_OBJECT

public:
    // With an icon tab bar (tab 0 chosen) of the three parallel lists.
    LayerSettingPanel(const QStringList& titles, const QStringList& icons, const QStringList& activeIcons,
                      QWidget* parent = nullptr);
    // With a text tab bar of the titles.
    LayerSettingPanel(const QStringList& titles, QWidget* parent = nullptr);
    ~LayerSettingPanel() override;

    // A row of spacing 25 holding the title in a 15 pixel font.
    QHBoxLayout* createTitleRow(const QString& title);
    // The title row, then a horizontal CSlider (handed back) and its value
    // label (11 pixels, empty until the slider's value first changes). No
    // range and no value are set.
    QHBoxLayout* createSliderRow(const QString& title, QAbstractSlider** slider, const QString& format);
    // A row of spacing 5: the title in 15 pixels, a CDoubleSpinBox 80
    // pixels wide (handed back), a stretch. No range is set.
    QHBoxLayout* createSpinBoxRow(const QString& title, QWidget** spinBox);
    // A 22 by 22 button drawn with the icon, and with the pressed icon while
    // pressed when one is given.
    CPushButton* createIconButton(const QString& icon, const QString& pressedIcon);
    // A button 40 pixels high with a white one-pixel line at its bottom.
    CPushButton* createTextButton(const QString& text);

    // Sets the slider's value without any valueChanged, then a registered
    // slider's label to the value in the format: the label shows the value
    // given even where the slider clamps it.
    void updateSliderLabel(QAbstractSlider* slider, int value, const QString& format);
    // The same, with the label showing the text as it stands.
    void updateSliderText(QAbstractSlider* slider, int value, const QString& text);
    // The value label of a slider row, null for a slider that no row made.
    QLabel* labelForSlider(QAbstractSlider* slider) const;

    // Deletes the tab bar: panels without tabs call it in their constructor.
    void removeTopWidget();
    // The tab bar's row, for widgets right of the tabs; null once the bar
    // is removed.
    QHBoxLayout* topLayout() const;
    // Null once removed.
    LayerTopWidget* topWidget() const { return mTopWidget; }

signals:
    void signal_optionChanged(int index);

protected:
    // A slider row's slider and value label, each watched, so that an entry
    // whose slider is gone counts as none (a new slider may come to the same
    // address) and a label deleted on its own is skipped.
    struct SliderLabel {
        QPointer<QAbstractSlider> slider;
        QPointer<QLabel> label;
    };

    LayerTopWidget* mTopWidget = nullptr;
    std::map<QAbstractSlider*, SliderLabel> mSliderLabels;
    QVBoxLayout* mMainLayout = nullptr;

private:
    void initLayout();
    void silentlySetSlider(QAbstractSlider* slider, int value);
};

}  // namespace KYZUVideoEngine::Cutbench
