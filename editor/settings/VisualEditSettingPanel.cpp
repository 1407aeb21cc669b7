/*
 * Turns button clicks, slider moves and typed numbers into writes on the selected clip's model.
 * Each handler captures its converted value in a lambda and passes it to editSelected, which looks
 * the model up at that moment and emits signal_ValueChanged after the write. In the other
 * direction updateTransformRows fills the controls from a model. A row's member stays null until
 * its builder has run, so the display code has to cope with rows a page left out.
 */
#include "editor/settings/VisualEditSettingPanel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Render/Edit/KYZURenderTrack.h"
#include "editor/model/ItemModel.h"
#include "editor/model/TrackItemModel.h"
#include "editor/settings/CanvasOffset.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/CDoubleSpinBox.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Typed positions become whole canvas pixels.
float wholePixels(double value) {
    return static_cast<float>(truncatedToInt(value));
}

// Accepts a null box, as qobject_cast then gives null, so a page without the position row needs no
// check. A plain setValue would emit valueChanged, and the handler would write the offset back in
// whole pixels: 12.6 would become 12.
void setSpinBoxSilently(QDoubleSpinBox* box, double value) {
    if (auto* kitBox = qobject_cast<CDoubleSpinBox*>(box)) kitBox->setValueSilently(value);
}

}  // namespace

VisualEditSettingPanel::VisualEditSettingPanel(int clipKind, QWidget* parent)
    : ScrollSettingPanel(parent), mClipKind(clipKind) {}

TrackItemModel* VisualEditSettingPanel::selectedModel() const {
    return selectedClipModel<TrackItemModel>(mClipKind);
}

// The body stands in this source file, so a call from another one would not link. The model is
// fetched anew for each edit, since the selection can change between two events.
template <class Edit>
void VisualEditSettingPanel::editSelected(Edit edit) {
    TrackItemModel* model = selectedModel();
    if (!model) return;
    edit(*model);
    emit signal_ValueChangged();
}

void VisualEditSettingPanel::rotateBy(float degrees) {
    editSelected([degrees](TrackItemModel& model) { model.setRotation(model.rotation() + degrees); });
}

void VisualEditSettingPanel::flip(bool vertical) {
    editSelected([vertical](TrackItemModel& model) {
        KYEdit::KYZURenderTrack* track = model.track();
        // This return leaves just the lambda: editSelected still emits signal_ValueChanged for a
        // clip without a track.
        if (!track) return;
        if (vertical) {
            track->setVerticalFlip(!track->isVerticalFlip());
        } else {
            track->setHorizontalFlip(!track->isHorizontalFlip());
        }
    });
}

void VisualEditSettingPanel::addRotateButtonsRow() {
    CPushButton* left = nullptr;
    CPushButton* right = nullptr;
    CPushButton* vertical = nullptr;
    CPushButton* horizontal = nullptr;
    contentLayout()->addLayout(createRotateButtonsRow(&left, &right, &vertical, &horizontal), 0);
    connect(left, &QAbstractButton::clicked, this, [this] { rotateBy(-90.0f); });
    connect(right, &QAbstractButton::clicked, this, [this] { rotateBy(90.0f); });
    connect(vertical, &QAbstractButton::clicked, this, [this] { flip(true); });
    connect(horizontal, &QAbstractButton::clicked, this, [this] { flip(false); });
}

void VisualEditSettingPanel::addScaleRow() {
    contentLayout()->addLayout(createScaleRow(&mScaleSlider), 0);
    connect(mScaleSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        // Slider steps are percent: 150 gives the factor 1.5, written to both axes.
        const float scale = static_cast<float>(value) / 100.0f;
        editSelected([scale](TrackItemModel& model) { model.setScale(QPointF(scale, scale)); });
    });
}

void VisualEditSettingPanel::addRotationRow() {
    contentLayout()->addLayout(createRotationRow(&mRotationSlider), 0);
    connect(mRotationSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        editSelected([value](TrackItemModel& model) { model.setRotation(static_cast<float>(value)); });
    });
}

void VisualEditSettingPanel::addPositionRow() {
    contentLayout()->addLayout(createPositionRow(&mXSpinBox, &mYSpinBox), 0);
    const auto changed = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(mXSpinBox, changed, this, [this](double value) {
        editSelected([x = wholePixels(value)](TrackItemModel& model) {
            // The offset is measured between centres while the model is set by its left edge, so
            // it is converted with the model as it is now; y is left alone.
            model.setPositionX(leftForCanvasOffset(model, x));
        });
    });
    connect(mYSpinBox, changed, this, [this](double value) {
        editSelected([y = wholePixels(value)](TrackItemModel& model) {
            model.setPositionY(topForCanvasOffset(model, y));
        });
    });
}

void VisualEditSettingPanel::addOpacityRow() {
    contentLayout()->addLayout(createOpacityRow(&mOpacitySlider), 0);
    connect(mOpacitySlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        const float opacity = static_cast<float>(value) / 100.0f;
        editSelected([opacity](TrackItemModel& model) { model.setOpacity(opacity); });
    });
}

void VisualEditSettingPanel::updateTransformRows(const TrackItemModel& model) {
    // One axis is enough to show, as the scale row writes the same factor to x and y.
    if (mScaleSlider)
        updateSliderLabel(mScaleSlider, ItemModel::percentOf(model.scale().x()), QStringLiteral("%1%"));
    if (mRotationSlider) {
        updateSliderLabel(mRotationSlider, truncatedToInt(model.rotation()), QString::fromUtf8("%1°"));
    }
    if (mOpacitySlider)
        updateSliderLabel(mOpacitySlider, ItemModel::percentOf(model.opacity()), QStringLiteral("%1%"));
    const QPointF offset = canvasOffsetOf(model);
    setSpinBoxSilently(mXSpinBox, offset.x());
    setSpinBoxSilently(mYSpinBox, offset.y());
}

}  // namespace KYZUVideoEngine::Cutbench
