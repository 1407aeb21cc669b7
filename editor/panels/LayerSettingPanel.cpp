/*
 * Builds a tab bar over a vertical layout and hands out rows and buttons for the caller to place.
 * Both constructors make the layout and the bar first and then share initLayout, which needs the
 * two. Sliders made here are entered with their labels in mSliderLabels. A change of the slider
 * reaches its label through valueChanged, while a loaded value goes through updateSliderText,
 * which sets slider and label separately.
 */
#include "editor/panels/LayerSettingPanel.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/panels/LayerTopWidget.h"
#include "editor/widgets/CDoubleSpinBox.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CSlider.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// An empty format is caught here because arg would find no place marker in it and lose the number;
// "%1%" turns 50 into "50%".
QString valueText(int value, const QString& format) {
    return format.isEmpty() ? QString::number(value) : format.arg(value);
}

QLabel* pixelSizedLabel(const QString& text, int pixelSize) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

}  // namespace

LayerSettingPanel::LayerSettingPanel(const QStringList& titles, const QStringList& icons,
                                     const QStringList& activeIcons, QWidget* parent)
    : QWidget(parent) {
    mMainLayout = new QVBoxLayout(this);
    mTopWidget = new LayerTopWidget(titles, icons, activeIcons);
    initLayout();
}

LayerSettingPanel::LayerSettingPanel(const QStringList& titles, QWidget* parent) : QWidget(parent) {
    mMainLayout = new QVBoxLayout(this);
    mTopWidget = new LayerTopWidget(titles);
    initLayout();
}

LayerSettingPanel::~LayerSettingPanel() = default;

void LayerSettingPanel::initLayout() {
    mMainLayout->setContentsMargins(0, 0, 2, 0);
    mMainLayout->addWidget(mTopWidget);
    // Signal to signal, so the tab's index passes on unchanged; the connection ends when
    // removeTopWidget deletes the bar.
    connect(mTopWidget, &LayerTopWidget::signal_changedIndex, this, &LayerSettingPanel::signal_optionChanged);
}

QHBoxLayout* LayerSettingPanel::createTitleRow(const QString& title) {
    auto* row = new QHBoxLayout;
    row->setSpacing(25);
    row->addWidget(pixelSizedLabel(title, 15));
    return row;
}

QHBoxLayout* LayerSettingPanel::createSliderRow(const QString& title, QAbstractSlider** slider,
                                                const QString& format) {
    QHBoxLayout* row = createTitleRow(title);
    auto* newSlider = new CSlider(Qt::Horizontal);
    QLabel* label = pixelSizedLabel(QString(), 11);
    row->addWidget(newSlider, 0);
    row->addWidget(label, 0);
    // A slider registered twice keeps its first label.
    SliderLabel& entry = mSliderLabels[newSlider];
    // A null watch means that the map entry is new or that its old slider is gone; either way the
    // new pair goes in.
    if (!entry.slider) entry = {newSlider, label};
    // The label is watched, as it can be deleted while the slider lives on; the format is copied,
    // so it outlasts this call.
    connect(newSlider, &QAbstractSlider::valueChanged, this,
            [label = QPointer<QLabel>(label), format](int value) {
                if (label) label->setText(valueText(value, format));
            });
    if (slider) *slider = newSlider;
    return row;
}

QHBoxLayout* LayerSettingPanel::createSpinBoxRow(const QString& title, QWidget** spinBox) {
    // Built apart from createTitleRow for the narrower spacing; the stretch keeps title and box
    // together at the left.
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->addWidget(pixelSizedLabel(title, 15));
    auto* box = new CDoubleSpinBox;
    box->setFixedWidth(80);
    row->addWidget(box);
    row->addStretch();
    if (spinBox) *spinBox = box;
    return row;
}

CPushButton* LayerSettingPanel::createIconButton(const QString& icon, const QString& pressedIcon) {
    auto* button = new CPushButton;
    button->setFixedSize(22, 22);
    button->setBorderImages(icon, pressedIcon);
    return button;
}

CPushButton* LayerSettingPanel::createTextButton(const QString& text) {
    auto* button = new CPushButton(text);
    button->setFixedHeight(40);
    button->setBottomBorder(1, QColor(Qt::white));
    return button;
}

void LayerSettingPanel::updateSliderLabel(QAbstractSlider* slider, int value, const QString& format) {
    updateSliderText(slider, value, valueText(value, format));
}

void LayerSettingPanel::updateSliderText(QAbstractSlider* slider, int value, const QString& text) {
    if (!slider) return;
    // The silent set also keeps the row's own valueChanged handler from running, so the label has
    // to be written here.
    silentlySetSlider(slider, value);
    if (QLabel* label = labelForSlider(slider)) label->setText(text);
}

QLabel* LayerSettingPanel::labelForSlider(QAbstractSlider* slider) const {
    const auto found = mSliderLabels.find(slider);
    if (found == mSliderLabels.end() || found->second.slider != slider) return nullptr;
    return found->second.label.data();
}

void LayerSettingPanel::removeTopWidget() {
    if (!mTopWidget) return;
    mTopWidget->hide();
    mMainLayout->removeWidget(mTopWidget);
    // Widgets placed in the bar's row are its children and are deleted with it. The null pointer
    // afterwards makes a second call do nothing and topLayout return null.
    delete mTopWidget;
    mTopWidget = nullptr;
}

QHBoxLayout* LayerSettingPanel::topLayout() const {
    return mTopWidget ? mTopWidget->tabLayout() : nullptr;
}

void LayerSettingPanel::silentlySetSlider(QAbstractSlider* slider, int value) {
    // The rows' sliders are the kit's; a page may hand in any other slider.
    if (auto* kitSlider = qobject_cast<CSlider*>(slider)) {
        kitSlider->setValueSilently(value);
        return;
    }
    // The blocker holds back all signals of the slider, not just valueChanged, and restores the
    // former state on return.
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}

}  // namespace KYZUVideoEngine::Cutbench
