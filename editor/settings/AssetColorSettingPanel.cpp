#include "editor/settings/AssetColorSettingPanel.h"

#include <cmath>

#include <QSlider>
#include <QVBoxLayout>

#include "Render/Edit/KYZUGenericEffect.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

struct ColorRow {
    const char* caption;
    int key;
    // The engine takes the adjustment from -1 to 1, 0 changing nothing;
    // the others from 0 to 1.
    bool bothWays;
};

// The temperature row stands before the hue row, with the keys the other
// way round.
constexpr ColorRow kColorRows[] = {
    {"亮    度", 0, false}, {"对 比 度", 1, true},  {"饱 和 度", 2, true},
    {"锐    化", 3, true},  {"高    光", 4, false}, {"阴    影", 5, false},
    {"曝 光 度", 6, true},  {"色    温", 8, true},  {"色    调", 7, false},
};

// The engine adds its brightness to every channel as it is (0 to 1), so a
// slider in percent would take a mid-grey to white at 50 and leave the
// upper half of the row nothing to do. The row's steps add 0.5 / 99 each
// instead: its end (99) adds half the range, a mid-grey reaching white just
// there, and a step lifts a level by about 1.3 of 255, so the whole row
// steers; 0 still changes nothing. The stored value keeps its meaning.
constexpr int kBrightnessKey = 0;
constexpr char kBrightness[] = "brightness";
constexpr double kBrightnessPerStep = 0.5 / 99.0;

AssetTrackItemModel* selectedMedia() {
    return selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
}

void writeRow(AssetTrackItemModel& model, int key, int value) {
    if (key != kBrightnessKey) {
        model.setColorValue(key, value);
        return;
    }
    if (KYEdit::KYZUGenericEffect* effect = model.colorEffect())
        effect->setFloatAttribute(kBrightness, static_cast<float>(value * kBrightnessPerStep));
}

int rowValue(AssetTrackItemModel& model, int key) {
    if (key != kBrightnessKey) return model.colorValue(key);
    const double stored = model.colorAttribute(kBrightness).getFloat();
    return static_cast<int>(std::lround(stored / kBrightnessPerStep));
}

}  // namespace

AssetColorSettingPanel::AssetColorSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    for (int row = 0; row < kRows; ++row) {
        QAbstractSlider* slider = nullptr;
        contentLayout()->addLayout(
            createSliderRow(QString::fromUtf8(kColorRows[row].caption), &slider, QString()), 0);
        slider->setRange(kColorRows[row].bothWays ? -100 : 0, kColorRows[row].bothWays ? 100 : 99);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        mSliders[row] = static_cast<QSlider*>(slider);
        const int key = kColorRows[row].key;
        connect(slider, &QAbstractSlider::valueChanged, this, [this, key](int value) {
            AssetTrackItemModel* model = selectedMedia();
            if (!model) return;
            writeRow(*model, key, value);
            emit signal_ValueChangged();
        });
    }
}

AssetColorSettingPanel::~AssetColorSettingPanel() = default;

void AssetColorSettingPanel::updateParamToModel() {
    AssetTrackItemModel* model = selectedMedia();
    if (!model) return;
    for (int row = 0; row < kRows; ++row) {
        updateSliderLabel(mSliders[row], rowValue(*model, kColorRows[row].key), QString());
    }
}

}  // namespace KYZUVideoEngine::Cutbench
