#include "editor/settings/GeneralSettingPanelGroup.h"

#include <algorithm>
#include <limits>

#include <QDoubleSpinBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QSlider>
#include <QSpinBox>

namespace KYZUVideoEngine::Cutbench {

namespace {

const QString kSliderStyle = QStringLiteral(
    "QSlider::handle:horizontal {border-radius: 5px; background:rgb(202, 202, 202); margin: -5px 0px; "
    "width:12px;}\n"
    "QSlider::groove:horizontal{height:10px;border-radius:8px;background:rgb(30, 30, 30);}\n"
    "QSlider::sub-page::horizontal{height:8px;border-radius:4px; background:rgb(43, 136, 205);}");

// A font given in pixels (the tests' fixed font) changes by as many pixels
// as a font given in points changes by points.
QFont resizedFont(QFont font, int change) {
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() + change);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize() + change);
    }
    return font;
}

// Toward zero; a value past the int range (a caller's wide spin box) stops
// at its end.
int truncatedToInt(double value) {
    return static_cast<int>(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

}  // namespace

GeneralSettingPanelGroup::GeneralSettingPanelGroup(const QString& title) {
    makeCaption(title);
    addWidget(mCaption, 0, Qt::AlignTop);
}

GeneralSettingPanelGroup::GeneralSettingPanelGroup(const QString& title, QWidget* companion) {
    makeCaption(title);
    mCaption->setFont(resizedFont(mCaption->font(), 1));
    if (!companion) {
        addWidget(mCaption, 0, Qt::AlignTop);
        return;
    }
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(20);
    line->addWidget(mCaption);
    line->addStretch();
    line->addWidget(companion);
    addLayout(line);
}

void GeneralSettingPanelGroup::makeCaption(const QString& title) {
    mCaption = new QLabel(title);
    QPalette palette = mCaption->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    mCaption->setPalette(palette);
}

QHBoxLayout* GeneralSettingPanelGroup::addSliderRow(const QString& caption, int captionSizeChange,
                                                    QSlider*& slider) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignRight);
    label->setFont(resizedFont(label->font(), captionSizeChange));
    row->addWidget(label, 0, Qt::AlignVCenter);
    slider = new QSlider(Qt::Horizontal);
    slider->setMinimumHeight(20);
    slider->setStyleSheet(kSliderStyle);
    row->addWidget(slider, 1, Qt::AlignVCenter);
    return row;
}

void GeneralSettingPanelGroup::addDoubleSliderRow(const QString& caption, QSlider*& slider,
                                                  QDoubleSpinBox*& spinBox) {
    QHBoxLayout* row = addSliderRow(caption, -1, slider);
    auto* box = new QDoubleSpinBox;
    box->setFixedWidth(100);
    row->addWidget(box);
    spinBox = box;
    addLayout(row);
    // Each side sets the other only on a real change, so the pair settles
    // after one exchange at most and a slider already at the truncated value
    // leaves the box's decimals alone. A spin box set to the value it holds
    // still rewrites its text, which would undo what the user is typing.
    QSlider* rowSlider = slider;
    connect(rowSlider, &QAbstractSlider::valueChanged, this, [box](int value) {
        if (box->value() != value) box->setValue(value);
    });
    connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [rowSlider](double value) { rowSlider->setValue(truncatedToInt(value)); });
}

void GeneralSettingPanelGroup::addIntSliderRow(const QString& caption, QSlider*& slider, QSpinBox*& spinBox) {
    QHBoxLayout* row = addSliderRow(caption, 0, slider);
    auto* box = new QSpinBox;
    box->setFixedWidth(70);
    row->addWidget(box);
    spinBox = box;
    addLayout(row);
    QSlider* rowSlider = slider;
    connect(rowSlider, &QAbstractSlider::valueChanged, this, [box](int value) {
        if (box->value() != value) box->setValue(value);
    });
    connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
            [rowSlider](int value) { rowSlider->setValue(value); });
}

}  // namespace KYZUVideoEngine::Cutbench
