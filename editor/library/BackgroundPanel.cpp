/*
 * Shows one colour swatch and passes the chosen colour on. A click on the swatch runs
 * chooseBackgroundColor, which asks a dialog and then paints the swatch and tells the preview
 * player.
 */
#include "editor/library/BackgroundPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/helper/ValueUtilities.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectPreview.h"
#include "editor/settings/SystemColorDialog.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

BackgroundPanel::BackgroundPanel(QWidget* parent)
    : LayerSettingPanel(nonEmptyStringList(QString::fromUtf8("编辑背景")),
                        nonEmptyStringList(QStringLiteral(":topIcons/topIcons/edit.png")),
                        nonEmptyStringList(QStringLiteral(":topIcons/topIcons/edit_active.png")), parent) {
    mSwatch = new CPushButton;
    // The opaque black start is painted on the swatch alone; the player first hears of a colour
    // from chooseBackgroundColor.
    mSwatch->setBackgroundColor(QColor(0, 0, 0, 255));
    mSwatch->setFixedSize(60, 30);
    auto* label = new QLabel(QString::fromUtf8("选择颜色"));
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->addWidget(label, 0);
    row->addWidget(mSwatch, 0);
    row->addStretch(0);
    mMainLayout->addLayout(row, 0);
    mMainLayout->addStretch(0);
    connect(mSwatch, &QAbstractButton::clicked, this, &BackgroundPanel::chooseBackgroundColor);
}

BackgroundPanel::~BackgroundPanel() = default;

// A cancelled dialog gives an invalid colour, which would paint the swatch
// and the engine's background with garbage: it changes nothing instead.
void BackgroundPanel::chooseBackgroundColor() {
    // The system dialog is made on the stack even when a set dialog answers instead, so the
    // pointer chosen below stays valid until the call returns.
    SystemColorDialog systemDialog;
    ColorDialog* dialog = mColorDialog ? mColorDialog : &systemDialog;
    const QColor color = dialog->chooseColor();
    if (!color.isValid()) return;
    mSwatch->setBackgroundColor(color);
    // Without a player the swatch still takes the colour and nothing else happens.
    if (ProjectPreview* player = ProjectModel::instance()->player()) player->setBackgroundColor(color);
}

}  // namespace KYZUVideoEngine::Cutbench
