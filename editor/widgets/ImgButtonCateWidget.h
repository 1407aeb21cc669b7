#pragma once

#include <QList>
#include <QScrollArea>
#include <QSize>

namespace KYZUVideoEngine::Cutbench {

class CImgButton;
class ImgButtonGroupWidget;

// A one-row (or one-column) strip of mutually exclusive image buttons that
// the caller builds, reporting the index of the chosen category (the
// position of its button in the order of adding), -1 for none. The buttons
// take the selector's button size and are made checkable; the strip is as
// thick as they are. No scroll bar shows, whatever the number of buttons.
// Owned by its Qt parent.
class ImgButtonCateWidget : public QScrollArea {
    Q_OBJECT

public:
    // orientation: Qt::Horizontal (1) or Qt::Vertical (2).
    ImgButtonCateWidget(int orientation, QSize buttonSize, QWidget* parent = nullptr);

    void addButton(CImgButton* button);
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
    void cateOptionChanged(CImgButton* button);

private:
    QSize mButtonSize;
    int mCurrentCate = -1;
    int mOrientation = Qt::Horizontal;
    QList<CImgButton*> mCateButtons;
    ImgButtonGroupWidget* mGroup = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
