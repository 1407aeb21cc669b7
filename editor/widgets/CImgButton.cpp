/*
 * Builds a button from an image label, a caption label and a cover label on top that receives the
 * mouse. Cover signals drive the state: press shades, release toggles or clears, click cycles the
 * statuses and is then reported. A change of status goes through setCurrentStatus, which pushes
 * image, caption and colour into the labels. Shading is done by switching the cover's style sheet
 * between two constant strings.
 */
#include "editor/widgets/CImgButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>

#include "editor/widgets/CLabel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QString kTransparentCover = QStringLiteral("background-color:rgba(0,0,0,0)");
const QString kShadedCover = QStringLiteral("background-color:rgba(0,0,0,%1)").arg(100);

}  // namespace

CImgButton::CImgButton(QWidget* parent) : CImgButton(1, parent) {}

CImgButton::CImgButton(int layoutType, QWidget* parent) : QWidget(parent), mLayoutType(layoutType) {
    const bool vertical = layoutType == 0 || layoutType == 3;
    mLayout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mTextLabel = new QLabel(this);
    mTextLabel->setAlignment(Qt::AlignCenter);
    mImageLabel = new QLabel(this);
    mImageLabel->setScaledContents(true);
    // This stretch and the one after the labels share the spare room, which keeps the content
    // centred along the layout's direction.
    mLayout->addStretch();
    if (layoutType == 0 || layoutType == 1) {
        mLayout->addWidget(mImageLabel, 0, Qt::AlignHCenter);
        mLayout->addWidget(mTextLabel, 0);
    } else {
        mLayout->addWidget(mTextLabel, 0);
        mLayout->addWidget(mImageLabel, 4);
    }
    mLayout->addStretch();

    // Made after the two labels, so that it lies above them and takes the
    // mouse.
    mCover = new CLabel(this);
    mCover->setCursor(Qt::PointingHandCursor);
    connect(mCover, &CLabel::signal_pressEvent, this, &CImgButton::onCoverPressed);
    connect(mCover, &CLabel::signal_releaseEvent, this, &CImgButton::onCoverReleased);
    connect(mCover, &CLabel::clicked, this, &CImgButton::onCoverClicked);
}

void CImgButton::onCoverPressed() {
    // With shading off the cover keeps its present style, so a checked shade is not disturbed by a
    // press.
    if (mShadeOnPress) mCover->setStyleSheet(kShadedCover);
}

void CImgButton::onCoverReleased() {
    if (mCheckable) {
        // The value passed differs from the current one, so setChecked does not return early and
        // its new cover style replaces the shade of the press.
        setChecked(!mChecked);
    } else {
        mCover->setStyleSheet(kTransparentCover);
    }
}

void CImgButton::onCoverClicked() {
    const int count = static_cast<int>(mStatuses.size());
    // Steps forward and wraps: three statuses go 0, 1, 2, 0. A checkable button is left out
    // because its status follows the checked state instead.
    if (!mCheckable && count > 1 && mCycleOnClick)
        setCurrentStatus(mCurrentStatus + 1 < count ? mCurrentStatus + 1 : 0);
    // Sent after the step, so a listener that asks for currentStatus gets the new one.
    emit clicked();
}

CImgButton::CImgButton(const QString& image, QWidget* parent) : CImgButton(1, parent) {
    addImageStatus(image);
}

CImgButton::CImgButton(const QString& text, const QString& image, int layoutType, QWidget* parent)
    : CImgButton(layoutType, parent) {
    addStatus(image, text, QColor());
}

void CImgButton::addStatus(const QString& image, const QString& text, const QColor& color) {
    addStatus(CImgButtonStatusData{image, text, color});
}

void CImgButton::addStatus(const CImgButtonStatusData& status) {
    // The current index is 0 from the start, so setCurrentStatus(0) would return without showing
    // anything. The first status is therefore put into the labels directly.
    if (mStatuses.empty()) {
        setImage(status.image);
        setText(status.text);
        setTextColor(status.textColor);
    }
    mStatuses.push_back(status);
}

void CImgButton::addImageStatus(const QString& image) {
    addStatus(image, QString(), QColor());
}

void CImgButton::setCurrentStatus(int index) {
    if (index < 0 || index >= static_cast<int>(mStatuses.size()) || index == mCurrentStatus) return;
    // Set before setImage, because updateImageSize looks up the picture to measure through this
    // index.
    mCurrentStatus = index;
    const CImgButtonStatusData& status = mStatuses[index];
    setImage(status.image);
    setText(status.text);
    setTextColor(status.textColor);
    emit signal_currentStatus(index);
}

int CImgButton::currentStatus() const {
    return mCurrentStatus;
}

bool CImgButton::isChecked() const {
    return mChecked;
}

void CImgButton::setImage(const QString& path) {
    mImageLabel->setPixmap(QPixmap(path));
    updateImageSize();
}

void CImgButton::updateImageSize() {
    // The default QSize is invalid, which means that no size was set; a size with a zero side
    // counts as unset too.
    const bool fixed = mImageSize.isValid() && !mImageSize.isEmpty();
    if (fixed) {
        mImageLabel->setFixedSize(mImageSize);
    } else if (mTextLabel->text().isEmpty()) {
        // An image-only button's picture fills the button.
        mImageLabel->setFixedSize(size());
    } else {
        // With no status in the list, index 0 would lie past its end, so the list is checked
        // before it is read.
        const bool known = mCurrentStatus < static_cast<int>(mStatuses.size());
        mImageLabel->setFixedSize(known ? QPixmap(mStatuses[mCurrentStatus].image).size() : QSize(0, 0));
    }
}

void CImgButton::setText(const QString& text) {
    mTextLabel->setVisible(!text.isEmpty());
    mTextLabel->setText(text);
}

void CImgButton::setTextColor(const QColor& color) {
    // The label keeps its last colour, so a status without a colour shows its caption in that of
    // the one shown before.
    if (!color.isValid()) return;
    mTextLabel->setStyleSheet(QStringLiteral("color:rgba(%1,%2,%3,%4)")
                                  .arg(color.red())
                                  .arg(color.green())
                                  .arg(color.blue())
                                  .arg(color.alpha()));
}

void CImgButton::setTextPixelSize(int size) {
    QFont font = mTextLabel->font();
    font.setPixelSize(size);
    mTextLabel->setFont(font);
}

void CImgButton::setSpacing(int spacing) {
    mLayout->setSpacing(spacing);
}

void CImgButton::setImageSize(const QSize& size) {
    mImageSize = size;
}

void CImgButton::setCycleStatusOnClick(bool cycle) {
    mCycleOnClick = cycle;
}

void CImgButton::setShadeEnabled(bool enabled) {
    mShadeOnPress = enabled;
}

void CImgButton::setCheckable(bool checkable) {
    if (checkable == mCheckable) return;
    mCheckable = checkable;
    // The checked flag itself is kept; just its shade goes.
    if (!checkable) mCover->setStyleSheet(kTransparentCover);
}

void CImgButton::setChecked(bool checked) {
    if (checked == mChecked) return;
    mChecked = checked;
    // Here the status pictures show the state, so the cover is cleared and the shade rule below is
    // not used.
    if (mStatuses.size() > 1) {
        setCurrentStatus(checked ? 1 : 0);
        mCover->setStyleSheet(kTransparentCover);
        return;
    }
    // With the flag off, checked is shaded and unchecked clear; with the flag on it is the
    // reverse, as the two values must differ for a shade.
    const bool shaded = checked != mShadeWhenUnchecked;
    mCover->setStyleSheet(shaded ? kShadedCover : kTransparentCover);
}

void CImgButton::setShadeWhenUnchecked(bool value) {
    mShadeWhenUnchecked = value;
    // Same rule as in setChecked, applied at once: passing true shades a button that is unchecked
    // now.
    const bool shaded = mChecked != value;
    mCover->setStyleSheet(shaded ? kShadedCover : kTransparentCover);
}

void CImgButton::setTransparentBackground(bool transparent) {
    mCover->setStyleSheet(transparent ? kTransparentCover : kShadedCover);
}

void CImgButton::setCheckedLook(bool look) {
    mCheckedLook = look;
}

void CImgButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cover is in no layout, so it has to follow the button's size by hand; otherwise parts of
    // the button would not react to the mouse.
    mCover->setFixedSize(size());
    updateImageSize();
}

}  // namespace KYZUVideoEngine::Cutbench
