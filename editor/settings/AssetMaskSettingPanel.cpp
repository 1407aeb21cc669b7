/*
 * Connects the mask controls to the mask model of the selected media clip. Sliders, spin boxes and
 * the invert box all pass a small edit to editMask, which finds the mask, applies it and emits.
 * Shape buttons take the separate path through chooseShape, since they also switch the canvas
 * editor and refresh the rows. The position is shown relative to the centred place but stored
 * absolute, so writing adds the centre and reading subtracts it.
 */
#include "editor/settings/AssetMaskSettingPanel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/CDoubleSpinBox.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The selected media clip, only with its mask model.
AssetTrackItemModel* selectedMedia() {
    auto* model = selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
    // Callers dereference maskModel() without a check of their own and rely on this test.
    return model && model->maskModel() ? model : nullptr;
}

float wholePixels(double value) {
    return static_cast<float>(truncatedToInt(value));
}

}  // namespace

AssetMaskSettingPanel::AssetMaskSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    QVBoxLayout* content = contentLayout();
    content->addLayout(createScaleRow(&mScaleSlider), 0);
    content->addLayout(createRotationRow(&mRotationSlider), 0);
    content->addLayout(createPositionRow(&mXSpinBox, &mYSpinBox), 0);
    QHBoxLayout* invertRow = createTitleRow(QString::fromUtf8("反向选择"));
    mInvertBox = new QCheckBox;
    invertRow->addWidget(mInvertBox);
    invertRow->addStretch();
    content->addLayout(invertRow, 0);
    // The array index is the mask type handed to chooseShape, so the order of the arguments to
    // createMaskRow decides which button sets which type.
    CPushButton* shapes[5] = {};
    content->addLayout(createMaskRow(&shapes[0], &shapes[1], &shapes[2], &shapes[3], &shapes[4]), 0);

    connect(mInvertBox, &QCheckBox::stateChanged, this, [this](int state) {
        // A partly checked state would count as inverted too; only Unchecked clears it.
        editMask([inverted = state != Qt::Unchecked](ItemMaskModel& mask) { mask.setInverted(inverted); });
    });
    for (int type = 0; type < 5; ++type) {
        connect(shapes[type], &QAbstractButton::clicked, this, [this, type] { chooseShape(type); });
    }
    connect(mScaleSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        // 150 on the slider becomes a scale of 1.5 on both axes.
        const float scale = static_cast<float>(value) / 100.0f;
        editMask([scale](ItemMaskModel& mask) { mask.setScale(QPointF(scale, scale)); });
    });
    connect(mRotationSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        editMask([value](ItemMaskModel& mask) { mask.setRotation(static_cast<float>(value)); });
    });
    const auto changed = qOverload<double>(&QDoubleSpinBox::valueChanged);
    // The numbers are the box's move from its centred place.
    connect(mXSpinBox, changed, this, [this](double value) {
        // The centre is read from the mask at the time of the edit. With a centred x of -50, an
        // entry of 12 stores -38, and the refresh shows -38 - (-50) = 12 again.
        editMask([x = wholePixels(value)](ItemMaskModel& mask) {
            mask.setPositionX(x + static_cast<float>(mask.centredPosition().x()));
        });
    });
    connect(mYSpinBox, changed, this, [this](double value) {
        editMask([y = wholePixels(value)](ItemMaskModel& mask) {
            mask.setPositionY(y + static_cast<float>(mask.centredPosition().y()));
        });
    });
}

AssetMaskSettingPanel::~AssetMaskSettingPanel() = default;

// The definition can stay in this source file because the member is private and its callers are
// the lambdas above.
template <class Edit>
void AssetMaskSettingPanel::editMask(Edit edit) {
    AssetTrackItemModel* model = selectedMedia();
    if (!model) return;
    edit(*model->maskModel());
    emit signal_ValueChangged();
}

void AssetMaskSettingPanel::chooseShape(int maskType) {
    if (AssetTrackItemModel* model = selectedMedia()) {
        // The type is set first, so the canvas editor opens on a mask that already has the new
        // shape.
        model->maskModel()->setMaskType(maskType);
        ProjectModel* project = ProjectModel::instance();
        if (maskType == 0) {
            project->clearCanvasEditor();
        } else {
            project->showMaskEditor(model);
        }
        emit signal_ValueChangged();
    }
    // The rows show the reset mask.
    updateParamToModel();
}

void AssetMaskSettingPanel::updateParamToModel() {
    AssetTrackItemModel* model = selectedMedia();
    if (!model) return;
    const ItemMaskModel& mask = *model->maskModel();
    // The x scale stands for both axes, as the slider writes the same value to each.
    updateSliderLabel(mScaleSlider, ItemModel::percentOf(mask.scale().x()), QStringLiteral("%1%"));
    updateSliderLabel(mRotationSlider, mask.rotation(), QString::fromUtf8("%1°"));
    const QPointF moved = mask.position() - mask.centredPosition();
    // A normal setValue would emit valueChanged and write the position back in whole pixels, so a
    // mask moved by 12.6 on the canvas would lose its fraction. The cast holds only while
    // createPositionRow makes CDoubleSpinBox objects.
    static_cast<CDoubleSpinBox*>(mXSpinBox)->setValueSilently(moved.x());
    static_cast<CDoubleSpinBox*>(mYSpinBox)->setValueSilently(moved.y());
    // Blocked like the other rows: a refresh after a canvas edit must not
    // write the inversion back and redraw once more.
    const QSignalBlocker blocker(mInvertBox);
    mInvertBox->setChecked(mask.isInverted());
}

}  // namespace KYZUVideoEngine::Cutbench
