/*
 * Lays out a set of buttons and, in a checkable group, keeps their checked state and their look in
 * step. The constructor builds the first layout, which addButton and setSpacing rely on. Each
 * added button goes both into the layout and into the button list; the list is what a change of
 * orientation lays out again and what a click walks through. The clicked button is reported after
 * the others have been updated.
 */
#include "editor/widgets/ButtonGroupWidget.h"

#include <QBoxLayout>

#include "editor/helper/Theme.h"
#include "editor/widgets/ButtonGroupLayout.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

ButtonGroupWidget::ButtonGroupWidget(int orientation, bool checkable, QWidget* parent)
    : QWidget(parent), mCheckable(checkable), mOrientation(orientation) {
    if (!checkable) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("border: 1px solid #4A4A4A; border-radius: 5px; background-color: %1")
                          .arg(backgroundColorName()));
    }
    // The orientation member already holds this value, so without force the call would return
    // early and leave the layout null for addButton.
    setOrientation(orientation, true);
}

void ButtonGroupWidget::addButton(CPushButton* button) {
    mLayout->addWidget(button, 0, addedButtonAlignment(mOrientation));
    mButtons.append(button);
    if (!mCheckable) return;
    button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, [this, button] { onButtonClicked(button); });
}

void ButtonGroupWidget::setOrientation(int orientation, bool force) {
    if (orientation == mOrientation && !force) return;
    // The old layout is deleted in here, so a pointer got earlier from boxLayout is no longer
    // valid afterwards.
    mLayout = rebuildButtonLayout(this, mLayout, mButtons, orientation, mCheckable);
    mOrientation = orientation;
}

int ButtonGroupWidget::orientation() const {
    return mOrientation;
}

QBoxLayout* ButtonGroupWidget::boxLayout() const {
    return mLayout;
}

void ButtonGroupWidget::setSpacing(int spacing) {
    mLayout->setSpacing(spacing);
}

void ButtonGroupWidget::setAllowUncheck(bool value) {
    mAllowUncheck = value;
}

// Status 0 is the look of the selected button, status 1 that of the others.
void ButtonGroupWidget::onButtonClicked(CPushButton* clicked) {
    for (CPushButton* button : mButtons) {
        const bool isClicked = button == clicked;
        if (!mAllowUncheck) {
            if (button->hasTwoStatuses()) button->setCurrentStatus(isClicked ? 0 : 1);
            // Qt has already toggled the button when clicked arrives. Clicking the checked button
            // has just unchecked it, and this checks it again, so one stays selected.
            button->setChecked(isClicked);
        } else if (!isClicked) {
            // The clicked button is left out of this branch, so a second click on it can leave the
            // group with nothing checked.
            button->setChecked(false);
            button->setCurrentStatus(1);
        }
    }
    emit optionChanged(clicked);
}

void ButtonGroupWidget::enterEvent(QEvent* /*event*/) {
    emit signal_enterEvent();
}

void ButtonGroupWidget::leaveEvent(QEvent* /*event*/) {
    emit signal_leaveEvent();
}

}  // namespace KYZUVideoEngine::Cutbench
