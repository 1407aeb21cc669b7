/*
 * Lays out the category buttons and turns clicks into category indexes. addButton puts a button
 * into both the group, which lays it out and applies the click rule, and mCateButtons, whose order
 * gives the index; a stretch goes to the layout alone and takes no index. A click comes back as
 * the group's optionChanged and is stored and reported by cateOptionChanged, while a choice made
 * in code goes through setCurrentCate, which sets the checked states itself.
 */
#include "editor/widgets/CateSelectorWidget.h"

#include <QBoxLayout>

#include "editor/helper/TextMeasures.h"
#include "editor/widgets/ButtonGroupWidget.h"
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

CateSelectorWidget::CateSelectorWidget(int orientation, QSize buttonSize, QWidget* parent)
    : QScrollArea(parent), mButtonSize(buttonSize), mOrientation(orientation) {
    mGroup = new ButtonGroupWidget(orientation, true, this);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(buttonSize.height() + 4);
    } else {
        setFixedWidth(buttonSize.width() + 4);
    }
    mGroup->setAllowUncheck(false);
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area now sizes the group to the viewport; at its bare size hint the group would
    // leave added stretches no spare room to take.
    setWidgetResizable(true);
    mGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidget(mGroup);
    connect(mGroup, &ButtonGroupWidget::optionChanged, this, &CateSelectorWidget::cateOptionChanged);
}

void CateSelectorWidget::addButton(CPushButton* button) {
    mCateButtons.append(button);
    mGroup->addButton(button);
}

CPushButton* CateSelectorWidget::addImageButton(const QString& normalImage, const QString& checkedImage) {
    auto* button = new CPushButton(this);
    button->setFixedSize(mButtonSize);
    // One arg call fills in both paths, so a path that itself contains a marker such as %2 stays
    // as it is.
    button->setStyleSheet(QStringLiteral("QPushButton{border-image: url(%1);}\n"
                                         "QPushButton:checked{border-image: url(%2);}\n"
                                         "QToolTip{background-color:#ffffff;color:#484848;}")
                              .arg(normalImage, checkedImage));
    addButton(button);
    return button;
}

CPushButton* CateSelectorWidget::addTextButton(const QString& text, const QString& selectedStyle,
                                               const QString& unselectedStyle) {
    auto* button = new CPushButton(this);
    button->setFixedWidth(textWidth(text, button->font()));
    button->setFixedHeight(mButtonSize.height());
    button->addStatus(selectedStyle, text);
    button->addStatus(unselectedStyle, text);
    addButton(button);
    // The list already holds this button: the first finds a size of 1 and takes status 0, the
    // second finds 2 and takes status 1. Run before addButton, the test would give the second
    // button status 0 as well.
    button->setCurrentStatus(mCateButtons.size() > 1 ? 1 : 0);
    return button;
}

CPushButton* CateSelectorWidget::addTextPairButton(const QString& selectedText,
                                                   const QString& unselectedText) {
    auto* button = new CPushButton(this);
    button->setFixedWidth(textWidth(selectedText, button->font()));
    button->setFixedHeight(mButtonSize.height());
    button->addStatus(QString(), selectedText);
    button->addStatus(QString(), unselectedText);
    addButton(button);
    button->setCurrentStatus(mCateButtons.size() > 1 ? 1 : 0);
    return button;
}

void CateSelectorWidget::addStretch() {
    mGroup->boxLayout()->addStretch(0);
}

void CateSelectorWidget::setFrameVisible(bool visible) {
    setFrameShape(visible ? QFrame::StyledPanel : QFrame::NoFrame);
}

void CateSelectorWidget::setCurrentCate(int index, bool emitSignal) {
    mCurrentCate = index;
    for (int i = 0; i < mCateButtons.size(); ++i) {
        mCateButtons[i]->setChecked(i == index);
        // mCurrentCate already holds the new index, but the buttons after i are not updated yet,
        // so a receiver should rely on the index and not on checked states. An index of -1 matches
        // no i, so nothing is emitted.
        if (i == index && emitSignal) emit currentCateChanged(i);
    }
}

int CateSelectorWidget::currentCate() const {
    return mCurrentCate;
}

void CateSelectorWidget::setMargin(int margin) {
    mGroup->boxLayout()->setContentsMargins(margin, margin, margin, margin);
}

void CateSelectorWidget::setContentsMargins(int left, int top, int right, int bottom) {
    mGroup->boxLayout()->setContentsMargins(left, top, right, bottom);
}

void CateSelectorWidget::setSpacing(int spacing) {
    mGroup->setSpacing(spacing);
}

// Runs after the group applied its click rule; every click is reported, also
// a click on the current category.
void CateSelectorWidget::cateOptionChanged(CPushButton* button) {
    // Stays -1 when the button is not in the list or ended up unchecked.
    mCurrentCate = -1;
    const int index = mCateButtons.indexOf(button);
    if (index >= 0 && button->isChecked()) mCurrentCate = index;
    emit currentCateChanged(mCurrentCate);
}

}  // namespace KYZUVideoEngine::Cutbench
