#pragma once

#include <vector>

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

#include "editor/widgets/CImgButtonStatusData.h"

class QBoxLayout;
class QLabel;

namespace KYZUVideoEngine::Cutbench {

class CLabel;

// A button made of an image and a caption with numbered statuses (image,
// caption, caption colour each), covered by a transparent label that
// catches the mouse and carries the pressed or checked shade. It cycles its
// statuses on click, or acts as a checkable button whose checked state shows
// as status 1 or as the shade. Layout types: 0 image above caption, 1 image
// left of it (the default), 2 caption left of the image, 3 caption above
// it. Owned by its Qt parent.
class CImgButton : public QWidget {
    Q_OBJECT

public:
    explicit CImgButton(QWidget* parent = nullptr);
    CImgButton(int layoutType, QWidget* parent = nullptr);
    CImgButton(const QString& image, QWidget* parent = nullptr);
    CImgButton(const QString& text, const QString& image, int layoutType, QWidget* parent = nullptr);

    // The first status added is shown at once, without a signal.
    void addStatus(const QString& image, const QString& text, const QColor& color);
    void addStatus(const CImgButtonStatusData& status);
    void addImageStatus(const QString& image);
    // Ignored for an index outside the list or equal to the current one;
    // otherwise shows it and emits signal_currentStatus.
    void setCurrentStatus(int index);
    int currentStatus() const;
    bool isChecked() const;

    void setImage(const QString& path);
    // An empty caption hides the caption label.
    void setText(const QString& text);
    // Ignored for an invalid colour.
    void setTextColor(const QColor& color);
    void setTextPixelSize(int size);
    void setSpacing(int spacing);
    // Takes effect at the next image change or resize.
    void setImageSize(const QSize& size);
    void setCycleStatusOnClick(bool cycle);
    void setShadeEnabled(bool enabled);
    // Turning it off clears the shade.
    void setCheckable(bool checkable);
    // With several statuses checked shows status 1 and unchecked status 0;
    // otherwise the state shows as the shade (or, with shade when unchecked,
    // as its absence).
    void setChecked(bool checked);
    void setShadeWhenUnchecked(bool value);
    void setTransparentBackground(bool transparent);
    // Stored for the tab bars; no look depends on it yet.
    void setCheckedLook(bool look);

signals:
    void clicked();
    void signal_currentStatus(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The cover's mouse: a press shades it, a release toggles a checkable
    // button (or clears the shade), a click cycles the statuses.
    void onCoverPressed();
    void onCoverReleased();
    void onCoverClicked();
    // The image label takes the image size when one is set, otherwise the
    // whole button (image only) or the current image's natural size.
    void updateImageSize();

    int mLayoutType = 1;
    QLabel* mImageLabel = nullptr;
    QLabel* mTextLabel = nullptr;
    CLabel* mCover = nullptr;
    QBoxLayout* mLayout = nullptr;
    QSize mImageSize;
    bool mCycleOnClick = true;
    bool mShadeWhenUnchecked = false;
    bool mCheckable = false;
    bool mChecked = false;
    int mCurrentStatus = 0;
    bool mShadeOnPress = true;
    bool mCheckedLook = false;
    std::vector<CImgButtonStatusData> mStatuses;
};

}  // namespace KYZUVideoEngine::Cutbench
