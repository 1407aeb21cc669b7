#pragma once

#include <QList>
#include <QScrollArea>
#include <QSize>

namespace KYZUVideoEngine::Cutbench {

class CPushButton;
class ButtonGroupWidget;

// A one-row (or one-column) strip of mutually exclusive push buttons that
// reports the index of the chosen category (the position of its button in
// the order of adding), -1 for none. It builds text, text-pair and image
// buttons itself; the look of a text button follows its statuses (0
// selected, 1 not), which the group switches on clicks. It is 4 pixels
// thicker than its buttons. No scroll bar shows, whatever the number of
// buttons. Owned by its Qt parent.
class CateSelectorWidget : public QScrollArea {
    Q_OBJECT

public:
    // orientation: Qt::Horizontal (1) or Qt::Vertical (2).
    CateSelectorWidget(int orientation, QSize buttonSize, QWidget* parent = nullptr);

    void addButton(CPushButton* button);
    // A button of the selector's size whose border image follows its
    // checked state.
    CPushButton* addImageButton(const QString& normalImage, const QString& checkedImage);
    // A button as wide as the text: status 0 with the selected style sheet,
    // status 1 with the unselected one; every button but the first starts
    // in status 1.
    CPushButton* addTextButton(const QString& text, const QString& selectedStyle,
                               const QString& unselectedStyle);
    // The same with the caption changing instead of the style sheet.
    CPushButton* addTextPairButton(const QString& selectedText, const QString& unselectedText);
    void addStretch();
    void setFrameVisible(bool visible);
    // Checks the button at the index and unchecks the others, without going
    // through the group and without touching statuses; the index is stored
    // as given (out of range: none checked). With emitSignal the change is
    // reported once, for a button that exists.
    void setCurrentCate(int index, bool emitSignal);
    int currentCate() const;
    // Of the buttons' layout, not of the scroll area.
    void setMargin(int margin);
    void setContentsMargins(int left, int top, int right, int bottom);
    void setSpacing(int spacing);

signals:
    void currentCateChanged(int cate);

public slots:
    void cateOptionChanged(CPushButton* button);

private:
    QSize mButtonSize;
    int mCurrentCate = -1;
    int mOrientation = Qt::Horizontal;
    QList<CPushButton*> mCateButtons;
    ButtonGroupWidget* mGroup = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
