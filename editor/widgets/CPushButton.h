#pragma once

#include <vector>

#include <QColor>
#include <QPushButton>
#include <QString>

#include "editor/widgets/CPushButtonStatusData.h"

namespace KYZUVideoEngine::Cutbench {

// The editor's push button with numbered statuses (a style sheet and a
// caption each): every click moves it to its next status, wrapping to 0, and
// reports the new index, which makes it the editor's two-state button. The
// border setters append their rule to the style sheet; a status with a style
// sheet replaces the whole sheet. Owned by its Qt parent.
class CPushButton : public QPushButton {
    Q_OBJECT

public:
    explicit CPushButton(QWidget* parent = nullptr);
    CPushButton(const QString& text, QWidget* parent = nullptr);

    // The first status added is applied at once, without a signal.
    void addStatus(const QString& styleSheet, const QString& text);
    // Ignored for an index outside the list or equal to the current one;
    // otherwise applies it and emits signal_currentStatus.
    void setCurrentStatus(int index);
    // Whether the button has exactly two statuses.
    bool hasTwoStatuses() const;

    void setBackgroundColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setFontPixelSize(int size);
    void setIconPath(const QString& path);
    // Below 1: "border:none"; otherwise "border-width:%1px".
    void setBorderWidth(int width);
    void setBorderColor(const QColor& color);
    void setBottomBorder(int width, const QColor& color);
    // With an empty pressed image only the normal border image; otherwise
    // both, followed by the tool tip's look.
    void setBorderImages(const QString& normal, const QString& pressed);

public slots:
    // Connected to clicked() by the constructor, before any user connects.
    void nextStatus();

signals:
    void signal_currentStatus(int index);
    void signal_leaveEvent();
    void signal_enterEvent();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int mCurrentStatus = 0;
    std::vector<CPushButtonStatusData> mStatuses;
};

}  // namespace KYZUVideoEngine::Cutbench
