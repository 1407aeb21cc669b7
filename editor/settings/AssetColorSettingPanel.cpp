#include "editor/settings/AssetColorSettingPanel.h"

#include <QSlider>
#include <QVBoxLayout>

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

AssetTrackItemModel* selectedMedia() {
    return selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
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
            model->setColorValue(key, value);
            emit signal_ValueChangged();
        });
    }
}

AssetColorSettingPanel::~AssetColorSettingPanel() = default;

void AssetColorSettingPanel::updateParamToModel() {
    AssetTrackItemModel* model = selectedMedia();
    if (!model) return;
    for (int row = 0; row < kRows; ++row) {
        updateSliderLabel(mSliders[row], model->colorValue(kColorRows[row].key), QString());
    }
}

}  // namespace KYZUVideoEngine::Cutbench
