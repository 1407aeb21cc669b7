/*
 * Turns clicks on the preset buttons into a stored preset number and a signal, and moves one
 * shared edit overlay onto the chosen button. A click on the overlay emits the request for the
 * editor. Edited points sit in a map keyed by preset number, and reading or writing them goes by
 * the current preset, so setCurrentPreset has to run before either. No clip model is touched here.
 */
#include "editor/settings/AssetCurvesSpeedWidget.h"

#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QString kIcons = QStringLiteral(":settingIcons/settingIcons/");

// The presets in order: icon and grid cell.
struct Preset {
    const char* icon;
    int row;
    int column;
};
// The position in this array is the preset number: it is emitted, stored as the current preset and
// used as the key of the edited curves. Index 4 is bullet_time.png at row 1, column 0.
constexpr Preset kPresets[8] = {
    {"none_speed.png", 0, 0},     {"setting_speed.png", 0, 1}, {"montage.png", 0, 2},
    {"heroic_moments.png", 0, 3}, {"bullet_time.png", 1, 0},   {"jumper.png", 1, 1},
    {"flash_forward.png", 1, 2},  {"blink_out.png", 1, 3},
};

}  // namespace

AssetCurvesSpeedWidget::AssetCurvesSpeedWidget(QWidget* parent) : ScrollSettingPanel(parent) {
    removeScrollArea();
    mGrid = new QGridLayout;
    mGrid->setContentsMargins(0, 0, 0, 0);
    mGrid->setSpacing(15);
    mMainLayout->addLayout(mGrid, 0);
    for (int i = 0; i < 8; ++i) {
        mPresetButtons[i] = createPresetButton(kIcons + QLatin1String(kPresets[i].icon));
        mGrid->addWidget(mPresetButtons[i], kPresets[i].row, kPresets[i].column);
    }
    // In no layout and hidden at first; choosePreset gives it a button as its parent.
    mEditOverlay = new CLabel(this);
    mEditOverlay->setFixedSize(90, 90);
    mEditOverlay->setPixmap(QPixmap(kIcons + QStringLiteral("edit_speed.png")));
    mEditOverlay->setScaledContents(true);
    mEditOverlay->hide();
    for (int i = 0; i < 8; ++i) {
        connect(mPresetButtons[i], &QAbstractButton::clicked, this, [this, i] { choosePreset(i); });
    }
    connect(mEditOverlay, &CLabel::clicked, this, [this] { emit signal_showEditWidget(true); });
}

void AssetCurvesSpeedWidget::updateParamToModel() {}

void AssetCurvesSpeedWidget::setCurrentPreset(int index) {
    mCurrentPreset = index;
    emit signal_setCurrentPreset(index);
}

QList<QPointF> AssetCurvesSpeedWidget::editedPoints() const {
    if (mCurrentPreset == 0) return {};
    const auto found = mEditedCurves.find(mCurrentPreset);
    return found == mEditedCurves.end() ? QList<QPointF>() : found->second;
}

void AssetCurvesSpeedWidget::setEditedPoints(const QList<QPointF>& points) {
    if (mCurrentPreset == 0) return;
    // emplace leaves an existing key's value as it is, so without the erase a second edit of the
    // same preset would be dropped.
    mEditedCurves.erase(mCurrentPreset);
    mEditedCurves.emplace(mCurrentPreset, points);
}

CPushButton* AssetCurvesSpeedWidget::createPresetButton(const QString& icon) {
    auto* button = new CPushButton;
    button->setFixedSize(90, 90);
    button->setBorderImages(icon, QString());
    return button;
}

void AssetCurvesSpeedWidget::choosePreset(int index) {
    if (index == 0) {
        // Preset 0 has no curve to edit, so a click on its button leaves no overlay behind on
        // another one.
        mEditOverlay->hide();
        setCurrentPreset(0);
        return;
    }
    setCurrentPreset(index);
    // At (0, 0) of the button it covers it whole, so the next click on the
    // button opens the editor instead.
    mEditOverlay->setParent(mPresetButtons[index]);
    // Changing the parent hides a widget in Qt, even one that was visible, so the overlay needs
    // showing after every move.
    mEditOverlay->show();
}

}  // namespace KYZUVideoEngine::Cutbench
