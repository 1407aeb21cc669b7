#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

namespace KYZUVideoEngine::Cutbench {

// Where the preview shows its export dialogs: the modal progress dialog and
// the two message boxes. The player shows them through Qt's modal dialogs
// by default; tests put in a notifier that records them, so that none of
// them blocks in exec().
class PlayerNotifier {
public:
    virtual ~PlayerNotifier() = default;
    // Shows the progress dialog and returns once it is hidden again (at 100,
    // on cancel, or when the export ends).
    virtual void runProgress(QProgressDialog& dialog) = 0;
    // An information box with one OK button.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // A critical box with one Yes button, modal over its parent (the
    // progress dialog while it shows).
    virtual void critical(QWidget* parent, const QString& title, const QString& text) = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
