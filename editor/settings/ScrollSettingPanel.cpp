/*
 * Gives a setting page a scrolling content column and the ready-made rows to fill it with. Each
 * constructor ends in initScrollArea, so contentLayout can be used right after construction, until
 * removeScrollArea turns it null. The row builders do not place anything in the page: they return
 * a layout for the caller to add, and hand the widgets back through out pointers, each of which
 * may be null. The slider, position and animation rows are built on more general row builders,
 * then given their own ranges or names.
 */
#include "editor/settings/ScrollSettingPanel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/helper/Theme.h"
#include "editor/helper/ValueUtilities.h"
#include "editor/settings/SystemColorDialog.h"
#include "editor/widgets/CDoubleSpinBox.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CScrollAreaWidget.h"
#include "editor/widgets/CateSelectorWidget.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QString kIconFolder = QStringLiteral(":settingIcons/settingIcons/");

// An icon of the setting icons, with "_active" before the suffix for the
// pressed look.
QString settingIcon(const char* name, bool active = false) {
    // For example, "rect_mask" gives ":settingIcons/settingIcons/rect_mask.png", and with active
    // set ":settingIcons/settingIcons/rect_mask_active.png"; both must exist in the resources
    // under exactly these names.
    return kIconFolder + QLatin1String(name) +
           (active ? QStringLiteral("_active.png") : QStringLiteral(".png"));
}

}  // namespace

ScrollSettingPanel::ScrollSettingPanel(QWidget* parent) : LayerSettingPanel(QStringList(), parent) {
    // A page without titles needs no heading, so the top widget goes before the scroll area is
    // laid in.
    removeTopWidget();
    initScrollArea();
}

ScrollSettingPanel::ScrollSettingPanel(const QStringList& titles, const QStringList& icons,
                                       const QStringList& activeIcons)
    : LayerSettingPanel(titles, icons, activeIcons) {
    initScrollArea();
}

ScrollSettingPanel::ScrollSettingPanel(const QStringList& titles, QWidget* parent)
    : LayerSettingPanel(titles, parent) {
    initScrollArea();
}

void ScrollSettingPanel::initScrollArea() {
    mScrollArea = new CScrollAreaWidget(this);
    mScrollArea->mContentLayout->setContentsMargins(18, 0, 100, 2);
    mScrollArea->mContentLayout->setSpacing(16);
    mScrollLayout = new QVBoxLayout;
    mScrollLayout->setContentsMargins(0, 10, 0, 0);
    mScrollLayout->addWidget(mScrollArea);
    mMainLayout->addLayout(mScrollLayout, 0);
}

void ScrollSettingPanel::removeScrollArea() {
    // A second call finds the layout gone and returns.
    if (!mScrollLayout) return;
    mMainLayout->removeItem(mScrollLayout);
    // Deleting a layout does not delete the widgets it manages, so the scroll area is deleted
    // separately. Both pointers are then cleared, because contentLayout and the check above rely
    // on null to mean removed.
    delete mScrollLayout;
    delete mScrollArea;
    mScrollLayout = nullptr;
    mScrollArea = nullptr;
}

QVBoxLayout* ScrollSettingPanel::contentLayout() const {
    // Callers that may run after removeScrollArea have to check for null before adding a row.
    return mScrollArea ? mScrollArea->mContentLayout : nullptr;
}

QHBoxLayout* ScrollSettingPanel::createRangedSliderRow(const QString& title, QAbstractSlider** slider,
                                                       const QString& format, int minimum, int maximum) {
    // A local receives the slider, so that its range can be set even when the caller passes no out
    // pointer.
    QAbstractSlider* made = nullptr;
    QHBoxLayout* row = createSliderRow(title, &made, format);
    made->setRange(minimum, maximum);
    if (slider) *slider = made;
    return row;
}

QHBoxLayout* ScrollSettingPanel::createOpacityRow(QAbstractSlider** slider) {
    return createRangedSliderRow(QString::fromUtf8("透 明 度"), slider, QStringLiteral("%1%"), 0, 100);
}

QHBoxLayout* ScrollSettingPanel::createRotationRow(QAbstractSlider** slider) {
    return createRangedSliderRow(QString::fromUtf8("旋    转"), slider, QString::fromUtf8("%1°"), -360, 360);
}

QHBoxLayout* ScrollSettingPanel::createScaleRow(QAbstractSlider** slider) {
    // The slider counts in percent, so its upper end of 1000 stands for ten times the size.
    return createRangedSliderRow(QString::fromUtf8("缩    放"), slider, QStringLiteral("%1%"), 0, 1000);
}

QHBoxLayout* ScrollSettingPanel::createVolumeRow(QAbstractSlider** slider) {
    return createRangedSliderRow(QString::fromUtf8("音    量"), slider, QString(), 0, 100);
}

QHBoxLayout* ScrollSettingPanel::createPositionRow(QDoubleSpinBox** x, QDoubleSpinBox** y) {
    QHBoxLayout* row = createTitleRow(QString::fromUtf8("位    移"));
    for (auto [title, out] : {std::pair{"X", x}, std::pair{"Y", y}}) {
        QWidget* made = nullptr;
        row->addLayout(createSpinBoxRow(QLatin1String(title), &made), 0);
        // The cast is unchecked: it relies on createSpinBoxRow handing back a CDoubleSpinBox
        // behind the QWidget pointer, and has to change if that ever makes another widget.
        auto* box = static_cast<CDoubleSpinBox*>(made);
        // The spin box clamps to this range, so a position of 12000 set from code ends up as
        // 10000.
        box->setRange(-10000.0, 10000.0);
        box->setWheelEnabled(true);
        if (out) *out = box;
    }
    return row;
}

QHBoxLayout* ScrollSettingPanel::createMaskRow(CPushButton** none, CPushButton** circle,
                                               CPushButton** rectangle, CPushButton** hexagon,
                                               CPushButton** star) {
    QHBoxLayout* row = createTitleRow(QString::fromUtf8("遮    罩"));
    // Each icon name stands beside the out pointer of its button, and the table's order is the
    // order on screen. Mixing up a pair would hand the caller a button with the wrong picture. No
    // click is connected here; that is left to the caller.
    const std::pair<const char*, CPushButton**> buttons[] = {{"none_mask", none},
                                                             {"circle_mask", circle},
                                                             {"rect_mask", rectangle},
                                                             {"hexagon_mask", hexagon},
                                                             {"five_pointed_mask", star}};
    for (const auto& [icon, out] : buttons) {
        CPushButton* button = createIconButton(settingIcon(icon), settingIcon(icon, true));
        row->addWidget(button, 0);
        if (out) *out = button;
    }
    row->addStretch();
    return row;
}

QHBoxLayout* ScrollSettingPanel::createRotateButtonsRow(CPushButton** rotateLeft, CPushButton** rotateRight,
                                                        CPushButton** verticalFlip,
                                                        CPushButton** horizontalFlip) {
    QHBoxLayout* row = createTitleRow(QString::fromUtf8("旋转设置"));
    // The resources spell the rotations "lefit_roat" and "right_rota".
    const std::pair<const char*, CPushButton**> buttons[] = {{"lefit_roat", rotateLeft},
                                                             {"right_rota", rotateRight},
                                                             {"vertically_flip", verticalFlip},
                                                             {"horizontally_flip", horizontalFlip}};
    for (const auto& [icon, out] : buttons) {
        CPushButton* button = createIconButton(settingIcon(icon), settingIcon(icon, true));
        row->addWidget(button, 0);
        if (out) *out = button;
    }
    // Takes up the spare width, which keeps the buttons together beside the title.
    row->addStretch();
    return row;
}

QHBoxLayout* ScrollSettingPanel::createAnimationTabs(CateSelectorWidget** selector) {
    QWidget* made = nullptr;
    QHBoxLayout* row =
        createCategoryRow(nonEmptyStringList(QString::fromUtf8("入场动画"), QString::fromUtf8("出场动画"),
                                             QString::fromUtf8("循环动画")),
                          &made);
    // Matches the CateSelectorWidget that createCategoryRow makes; the cast is unchecked, so the
    // two methods must agree on the type.
    if (selector) *selector = static_cast<CateSelectorWidget*>(made);
    return row;
}

QHBoxLayout* ScrollSettingPanel::createCategoryRow(const QStringList& names, QWidget** selector) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 0, 0);
    auto* categories = new CateSelectorWidget(Qt::Horizontal, QSize(60, 25));
    // Put together once for all buttons, with the frame colour as it is when the row is built.
    const QString style = QStringLiteral(
                              "QPushButton{background-color:%1;border:none;border-radius:4px}\n"
                              "QPushButton:checked{color:#6495ED}")
                              .arg(frameColorName());
    for (const QString& name : names) {
        auto* button = new CPushButton(name);
        button->setFontPixelSize(12);
        button->setFixedSize(60, 25);
        button->setStyleSheet(style);
        categories->addButton(button);
    }
    // Comes after the loop, so that the first button already exists when it is made current.
    categories->setCurrentCate(0, true);
    categories->setSpacing(10);
    categories->setFrameVisible(false);
    categories->addStretch();
    row->addWidget(categories, 0);
    if (selector) *selector = categories;
    return row;
}

QHBoxLayout* ScrollSettingPanel::createColorRow(const QString& title, QWidget** button,
                                                ColorCallback callback) {
    QHBoxLayout* row = createTitleRow(title);
    auto* swatch = new CPushButton;
    swatch->setFixedSize(60, 30);
    // The swatch starts black, and the row does not recolour it after a choice; the caller can do
    // so from the callback, using the widget handed back through button.
    swatch->setBackgroundColor(QColor(0, 0, 0));
    row->addWidget(swatch);
    row->addStretch();
    // A cancelled dialog reaches the callback too, as an invalid colour: the
    // row's user decides what a cancel keeps.
    connect(swatch, &QAbstractButton::clicked, this, [this, callback = std::move(callback)] {
        // The dialog is picked at click time, so an mColorDialog set after the row was built is
        // still used.
        const QColor chosen = chooseColor();
        // An empty callback is allowed: the dialog still opens, but the chosen colour goes
        // nowhere.
        if (callback) callback(chosen);
    });
    if (button) *button = swatch;
    return row;
}

QColor ScrollSettingPanel::chooseColor() {
    // A dialog held in mColorDialog takes precedence; otherwise a system dialog is made for this
    // one call and destroyed on return.
    if (mColorDialog) return mColorDialog->chooseColor();
    SystemColorDialog dialog;
    return dialog.chooseColor();
}

}  // namespace KYZUVideoEngine::Cutbench
