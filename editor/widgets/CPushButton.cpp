/*
 * Cycles a button through a list of looks. A click runs nextStatus, which moves mCurrentStatus,
 * applies the look and reports the index; setCurrentStatus does the same for a chosen index.
 * Colours go through the palette, while borders are appended to the style sheet, so a later status
 * with its own sheet drops them.
 */
#include "editor/widgets/CPushButton.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

void apply(CPushButton& button, const CPushButtonStatusData& status) {
    if (!status.styleSheet.isEmpty()) button.setStyleSheet(status.styleSheet);
    if (!status.text.isEmpty()) button.setText(status.text);
}

}  // namespace

// Delegates so that a button without a caption gets the same cursor and click connection.
CPushButton::CPushButton(QWidget* parent) : CPushButton(QString(), parent) {}

CPushButton::CPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // Qt calls slots in the order they were connected, so code that connects to clicked later runs
    // after the status has moved.
    connect(this, &QPushButton::clicked, this, &CPushButton::nextStatus);
}

void CPushButton::addStatus(const QString& styleSheet, const QString& text) {
    mStatuses.push_back({styleSheet, text});
    // mCurrentStatus already starts at 0, so applying the first look brings the button in line
    // with it; later ones wait for a switch.
    if (mStatuses.size() == 1) apply(*this, mStatuses.front());
}

void CPushButton::setCurrentStatus(int index) {
    // The size is cast to int to keep the comparison signed. Returning on an equal index also
    // means a receiver that sets the reported index again causes no second signal.
    if (index < 0 || index >= static_cast<int>(mStatuses.size()) || index == mCurrentStatus) return;
    mCurrentStatus = index;
    apply(*this, mStatuses[index]);
    emit signal_currentStatus(index);
}

bool CPushButton::hasTwoStatuses() const {
    return mStatuses.size() == 2;
}

void CPushButton::nextStatus() {
    if (mStatuses.empty()) return;
    // With three statuses the index runs 0, 1, 2, 0. With one it stays 0, yet the look is applied
    // and the signal sent on each call.
    mCurrentStatus = mCurrentStatus < static_cast<int>(mStatuses.size()) - 1 ? mCurrentStatus + 1 : 0;
    apply(*this, mStatuses[mCurrentStatus]);
    emit signal_currentStatus(mCurrentStatus);
}

void CPushButton::setBackgroundColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Button, color);
    setPalette(colours);
}

void CPushButton::setTextColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, color);
    setPalette(colours);
}

void CPushButton::setFontPixelSize(int size) {
    QFont font = this->font();
    font.setPixelSize(size);
    setFont(font);
}

void CPushButton::setIconPath(const QString& path) {
    setIcon(QIcon(path));
}

void CPushButton::setBorderWidth(int width) {
    setStyleSheet(styleSheet() + (width < 1 ? QStringLiteral("border:none")
                                            : QStringLiteral("border-width:%1px").arg(width)));
}

void CPushButton::setBorderColor(const QColor& color) {
    setStyleSheet(styleSheet() + QStringLiteral("border-color:%1").arg(color.name()));
}

void CPushButton::setBottomBorder(int width, const QColor& color) {
    setStyleSheet(styleSheet() +
                  QStringLiteral("border-width:%1px;border-style:none none solid none;border-color:%2;")
                      .arg(width)
                      .arg(color.name()));
}

void CPushButton::setBorderImages(const QString& normal, const QString& pressed) {
    if (pressed.isEmpty()) {
        setStyleSheet(styleSheet() + QStringLiteral("QPushButton{border-image:url(%1)}").arg(normal));
        return;
    }
    // Passing both paths to one arg call fills the markers in a single pass, so a "%2" inside the
    // first path is not replaced.
    setStyleSheet(
        styleSheet() +
        QStringLiteral("QPushButton{border-image:url(%1)}QPushButton:pressed{border-image:url(%2)}\n"
                       "QToolTip{background-color: #ffffff; color:#484848;}")
            .arg(normal, pressed));
}

void CPushButton::enterEvent(QEvent* event) {
    QPushButton::enterEvent(event);
    emit signal_enterEvent();
}

void CPushButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    emit signal_leaveEvent();
}

}  // namespace KYZUVideoEngine::Cutbench
