#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class CPushButton;

// A row or a column of CPushButtons. A checkable group keeps them mutually
// exclusive: a click checks the clicked button, unchecks the others and
// reports it (optionChanged); with allow-uncheck the clicked button keeps
// the state the click left it in. A plain group is a framed container that
// never handles clicks. The buttons become children of the group.
class ButtonGroupWidget : public QWidget {
    Q_OBJECT

public:
    // orientation: Qt::Horizontal (1) or Qt::Vertical (2).
    ButtonGroupWidget(int orientation, bool checkable, QWidget* parent = nullptr);

    void addButton(CPushButton* button);
    // Lays the buttons out again when the orientation changes or force is
    // set; stretches added through boxLayout do not survive it.
    void setOrientation(int orientation, bool force);
    int orientation() const;
    QBoxLayout* boxLayout() const;
    void setSpacing(int spacing);
    void setAllowUncheck(bool value);

signals:
    void optionChanged(CPushButton* button);
    void signal_leaveEvent();
    void signal_enterEvent();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void onButtonClicked(CPushButton* clicked);

    bool mCheckable = false;
    bool mAllowUncheck = false;
    QBoxLayout* mLayout = nullptr;
    int mOrientation = Qt::Horizontal;
    QList<CPushButton*> mButtons;
};

}  // namespace KYZUVideoEngine::Cutbench
