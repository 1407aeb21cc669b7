#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace KYZUVideoEngine::Cutbench {

// While it lives, the user's input to one top-level window (its mouse,
// keys, wheel, touch, context menus and drops) is dropped, as a modal
// dialog over it would drop it, but a request to close the window still
// reaches it: an export's progress dialog is no modal dialog in Qt's sense,
// which would drop the close too. The windows shown over it (the dialog, a
// message box) take their input as always. GUI thread.
class ExportInputBlock : public QObject {
public:
    explicit ExportInputBlock(QWidget* window);
    ~ExportInputBlock() override;
    ExportInputBlock(const ExportInputBlock&) = delete;
    ExportInputBlock& operator=(const ExportInputBlock&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool isInBlockedWindow(QObject* target) const;

    QPointer<QWidget> mWindow;
};

}  // namespace KYZUVideoEngine::Cutbench
