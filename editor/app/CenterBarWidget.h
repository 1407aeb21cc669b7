#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class CImgButton;
class CPushButton;
class CSlider;

// The thin bar between the preview row and the timeline: five clip tool
// buttons (1 delete, 2 split, 3 copy, 4 add key frame, 5 freeze frame)
// acting on the timeline's selected clip, and a zoom box setting the
// timeline's zoom level (1 to 18). The tool buttons are never disabled as
// widgets: each has a status, 0 off and 1 on, and its command runs only at
// status 1. The project model sets the statuses.
class CenterBarWidget : public QWidget {
    Q_OBJECT

public:
    explicit CenterBarWidget(QWidget* parent = nullptr);

    // Ids 1 to 5; any other id changes nothing.
    void setToolButtonEnabled(int id, bool enabled);
    void setToolButtonTip(int id, const QString& tip);
    // The button of a tool id, null for any other id.
    CImgButton* toolButton(int id) const;
    // The main widget sets its value.
    CSlider* zoomSlider() const;

signals:
    // Every change of the zoom slider's value.
    void signal_scaleValueChanged(int value);

public slots:
    void amplifyBtnEvent();
    void narrowBtnEvent();
    void scaleSliderEvent(int value);
    void deleteBtnEvent();
    void copyBtnEvent();
    void addKeyFrameEvent();
    void timerBtnEvent();
    void separateBtnEvent();

private:
    CImgButton* addToolButton(const QString& normal, const QString& highlighted, const QString& toolTip);
    CPushButton* addZoomButton(const QString& normal, const QString& pressed);
    // Whether the button is on, so that its command may run.
    static bool isOn(const CImgButton* button);

    QHBoxLayout* mLayout = nullptr;
    CImgButton* mDeleteButton = nullptr;
    CImgButton* mSplitButton = nullptr;
    CImgButton* mCopyButton = nullptr;
    CImgButton* mKeyFrameButton = nullptr;
    CImgButton* mFreezeButton = nullptr;
    CPushButton* mZoomInButton = nullptr;
    CPushButton* mZoomOutButton = nullptr;
    CSlider* mZoomSlider = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
