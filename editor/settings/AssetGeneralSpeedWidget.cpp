/*
 * Converts between a slider in tenths and the clip's speed factor. A slider move runs through
 * onSpeedChanged, which updates the label, writes the factor and then calls finishSpeedWrite; a
 * refresh goes the other way and may label a speed the slider cannot reach.
 */
#include "editor/settings/AssetGeneralSpeedWidget.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSlider>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/helper/Geometry.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/SpeedWrites.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kSliderMinimum = 1;
constexpr int kSliderMaximum = 100;

// NaN passes through std::clamp unchanged, and casting it to int is undefined, so both it and the
// infinities become 1 first.
float finiteSpeed(float speed) {
    return std::isfinite(speed) ? speed : 1.0f;
}

}  // namespace

AssetGeneralSpeedWidget::AssetGeneralSpeedWidget(QWidget* parent) : ScrollSettingPanel(parent) {
    QHBoxLayout* row = createSliderRow(QString::fromUtf8("变    速"), &mSpeedSlider, QStringLiteral("%1x"));
    contentLayout()->addLayout(row, 0);
    // Set before the connection: setRange can pull the value into the range and emit valueChanged,
    // which would otherwise write 0.1x into the selected clip.
    mSpeedSlider->setRange(kSliderMinimum, kSliderMaximum);
    connect(mSpeedSlider, &QAbstractSlider::valueChanged, this, &AssetGeneralSpeedWidget::onSpeedChanged);
}

QString AssetGeneralSpeedWidget::speedText(double factor) {
    return QStringLiteral("%1x").arg(factor);
}

int AssetGeneralSpeedWidget::sliderValueOf(float speed) {
    // Held to the range before the cast: a long curve's average speed may
    // be far outside it, and an int cannot hold every float.
    const float tenths = finiteSpeed(speed) * 10.0f;
    // A speed of 2.57 gives 25.7 and so 25; 0.04 gives 0.4 and is held to 1; 37 gives 370 and is
    // held to 100.
    return static_cast<int>(std::clamp(tenths, float(kSliderMinimum), float(kSliderMaximum)));
}

void AssetGeneralSpeedWidget::updateParamToModel() {
    AssetTrackItemModel* clip = selectedMediaClip();
    if (!clip) return;
    const float speed = finiteSpeed(clip->speed());
    // The label comes from the speed, not from the slider position: at speed 25 the slider stands
    // at its end, 100, while the text reads "25x".
    updateSliderText(mSpeedSlider, sliderValueOf(speed), speedText(roundToDecimals(speed, 1)));
}

void AssetGeneralSpeedWidget::onSpeedChanged(int value) {
    const float factor = static_cast<float>(value) / 10.0f;
    // Done before the clip is looked up, so the label follows the slider even with nothing
    // selected. Value 25 becomes factor 2.5 and "2.5x".
    updateSliderText(mSpeedSlider, value, speedText(factor));
    AssetTrackItemModel* clip = selectedMediaClip();
    if (!clip) return;
    clip->setSpeed(factor);
    finishSpeedWrite();
}

}  // namespace KYZUVideoEngine::Cutbench
