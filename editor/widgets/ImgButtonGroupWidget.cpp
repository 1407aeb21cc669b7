/*
 * Lays buttons out in a row or column and, when checkable, keeps at most one of them checked.
 * Clicks arrive at onButtonClicked, which corrects the check marks and then emits optionChanged.
 * mButtons holds the buttons in the order of adding, for that pass and for rebuilding the layout.
 */
#include "editor/widgets/ImgButtonGroupWidget.h"

#include <QBoxLayout>

#include "editor/helper/Theme.h"
#include "editor/widgets/ButtonGroupLayout.h"
#include "editor/widgets/CImgButton.h"

namespace KYZUVideoEngine::Cutbench {

ImgButtonGroupWidget::ImgButtonGroupWidget(int orientation, bool checkable, QWidget* parent)
    : QWidget(parent), mCheckable(checkable), mOrientation(orientation) {
    if (!checkable) {
        // A QWidget subclass paints a style sheet's background only with this attribute.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("border: 1px solid #4A4A4A; border-radius: 5px; background-color: %1")
                          .arg(backgroundColorName()));
    }
    // Forced because mOrientation already holds this value: without it the call would return early
    // and leave no layout for addButton.
    setOrientation(orientation, true);
}

void ImgButtonGroupWidget::addButton(CImgButton* button) {
    mLayout->addWidget(button, 0, addedButtonAlignment(mOrientation));
    mButtons.append(button);
    // Buttons of a group that is not checkable are only laid out: their clicks are not connected
    // and optionChanged is not emitted for them.
    if (!mCheckable) return;
    button->setCheckable(true);
    connect(button, &CImgButton::clicked, this, [this, button] { onButtonClicked(button); });
}

void ImgButtonGroupWidget::setOrientation(int orientation, bool force) {
    if (orientation == mOrientation && !force) return;
    mLayout = rebuildButtonLayout(this, mLayout, mButtons, orientation, mCheckable);
    mOrientation = orientation;
}

int ImgButtonGroupWidget::orientation() const {
    return mOrientation;
}

QBoxLayout* ImgButtonGroupWidget::boxLayout() const {
    return mLayout;
}

void ImgButtonGroupWidget::setSpacing(int spacing) {
    mLayout->setSpacing(spacing);
}

void ImgButtonGroupWidget::setAllowUncheck(bool value) {
    mAllowUncheck = value;
}

// A checkable image button toggles itself on the cover's release, before
// its click reaches the group, as a push button does.
void ImgButtonGroupWidget::onButtonClicked(CImgButton* clicked) {
    for (CImgButton* button : mButtons) {
        const bool isClicked = button == clicked;
        if (!mAllowUncheck) {
            // Also checks the clicked button again, since a click on a checked one has just
            // switched it off.
            button->setChecked(isClicked);
        } else if (!isClicked) {
            // The clicked button keeps the state its own toggle gave it, so a second click can
            // leave none checked.
            button->setChecked(false);
        }
    }
    // Comes after the loop, so that receivers read the final check marks.
    emit optionChanged(clicked);
}

void ImgButtonGroupWidget::enterEvent(QEvent* /*event*/) {
    emit signal_enterEvent();
}

void ImgButtonGroupWidget::leaveEvent(QEvent* /*event*/) {
    emit signal_leaveEvent();
}

}  // namespace KYZUVideoEngine::Cutbench
