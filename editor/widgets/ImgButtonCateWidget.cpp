/*
 * Shows a strip of exclusive buttons inside a scroll area and turns the pressed button into an
 * index. A click goes to the inner group, which settles the check marks and emits optionChanged;
 * cateOptionChanged then looks the button up in mCateButtons and emits currentCateChanged.
 * setCurrentCate sets the check marks itself and bypasses that path.
 */
#include "editor/widgets/ImgButtonCateWidget.h"

#include <QBoxLayout>

#include "editor/widgets/CImgButton.h"
#include "editor/widgets/ImgButtonGroupWidget.h"

namespace KYZUVideoEngine::Cutbench {

ImgButtonCateWidget::ImgButtonCateWidget(int orientation, QSize buttonSize, QWidget* parent)
    : QScrollArea(parent), mButtonSize(buttonSize), mOrientation(orientation) {
    mGroup = new ImgButtonGroupWidget(orientation, true, this);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(buttonSize.height());
    } else {
        setFixedWidth(buttonSize.width());
    }
    // A second click on the chosen button leaves it checked, so a click cannot leave the strip
    // without a category.
    mGroup->setAllowUncheck(false);
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    mGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidget(mGroup);
    connect(mGroup, &ImgButtonGroupWidget::optionChanged, this, &ImgButtonCateWidget::cateOptionChanged);
    // The strip is exactly one button thick, so layout margins would take room from the buttons.
    setMargin(0);
    setSpacing(0);
}

void ImgButtonCateWidget::addButton(CImgButton* button) {
    button->setCheckable(true);
    button->setFixedSize(mButtonSize);
    // The position in this list is the category index, so the order of the calls decides what each
    // index means.
    mCateButtons.append(button);
    mGroup->addButton(button);
}

void ImgButtonCateWidget::addStretch() {
    mGroup->boxLayout()->addStretch(0);
}

void ImgButtonCateWidget::setFrameVisible(bool visible) {
    setFrameShape(visible ? QFrame::StyledPanel : QFrame::NoFrame);
}

void ImgButtonCateWidget::setCurrentCate(int index, bool emitSignal) {
    mCurrentCate = index;
    for (int i = 0; i < mCateButtons.size(); ++i) {
        mCateButtons[i]->setChecked(i == index);
        if (i == index && emitSignal) emit currentCateChanged(i);
    }
}

int ImgButtonCateWidget::currentCate() const {
    return mCurrentCate;
}

void ImgButtonCateWidget::setMargin(int margin) {
    mGroup->boxLayout()->setContentsMargins(margin, margin, margin, margin);
}

// Hides QWidget's non-virtual function of the same name: through a QWidget pointer the scroll
// area's own margins change instead.
void ImgButtonCateWidget::setContentsMargins(int left, int top, int right, int bottom) {
    mGroup->boxLayout()->setContentsMargins(left, top, right, bottom);
}

void ImgButtonCateWidget::setSpacing(int spacing) {
    mGroup->setSpacing(spacing);
}

// Runs on every click, so clicking the current category again reports the same index once more.
void ImgButtonCateWidget::cateOptionChanged(CImgButton* button) {
    mCurrentCate = -1;
    const int index = mCateButtons.indexOf(button);
    if (index >= 0 && button->isChecked()) mCurrentCate = index;
    emit currentCateChanged(mCurrentCate);
}

}  // namespace KYZUVideoEngine::Cutbench
