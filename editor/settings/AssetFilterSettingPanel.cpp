/*
 * Joins a strength slider and a filter list, both writing into the media clip selected at the time
 * of the signal and then reporting the change. A refresh brings back the strength alone; the
 * list's selection is not matched to the clip's filter.
 */
#include "editor/settings/AssetFilterSettingPanel.h"

#include <QAbstractSlider>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/panels/FilterList.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/AssetItemData.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

AssetTrackItemModel* selectedMedia() {
    return selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
}

}  // namespace

AssetFilterSettingPanel::AssetFilterSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    removeScrollArea();
    mMainLayout->setContentsMargins(18, 15, 2, 2);
    // createSliderRow also fills in mStrengthSlider, so the range and the connection below have to
    // come after it.
    QHBoxLayout* strength =
        createSliderRow(QString::fromUtf8("强    度"), &mStrengthSlider, QStringLiteral("%1%"));
    // Up to 100, so that full strength, where a filter starts, can be set
    // again once the slider moved.
    mStrengthSlider->setRange(0, 100);
    strength->setContentsMargins(0, 0, 100, 12);
    mMainLayout->addLayout(strength, 0);
    mMainLayout->addLayout(createTitleRow(QString::fromUtf8("更改滤镜")), 0);

    mFilterList = new FilterList;
    // Added before the library's filters so that it stays the first row.
    mFilterList->addNoneItem(TrackContentFilter);
    mFilterList->setItemDragEnabled(false);
    mMainLayout->addWidget(mFilterList, 0);

    connect(mFilterList, &CListView::signal_selectedItem, this, [this](QModelIndex& index) {
        AssetTrackItemModel* model = selectedMedia();
        // An invalid index has no row behind it, so it must not reach itemData.
        if (!model || !index.isValid()) return;
        model->setFilter(mFilterList->itemData(index).path);
        emit signal_ValueChangged();
    });
    connect(mStrengthSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        AssetTrackItemModel* model = selectedMedia();
        if (!model) return;
        // The slider's percent goes to the model unscaled: 40 on the slider is written as 40, and
        // filterIntensity is shown in the same unit.
        model->setFilterIntensity(value);
        emit signal_ValueChangged();
    });
    for (const QString& folder : assetFolders(AssetFolder::Filter)) mFilterList->addFilter(folder);
}

AssetFilterSettingPanel::~AssetFilterSettingPanel() = default;

void AssetFilterSettingPanel::updateParamToModel() {
    // Without a media clip the slider keeps its last position and label.
    if (AssetTrackItemModel* model = selectedMedia()) {
        updateSliderLabel(mStrengthSlider, model->filterIntensity(), QStringLiteral("%1%"));
    }
}

}  // namespace KYZUVideoEngine::Cutbench
