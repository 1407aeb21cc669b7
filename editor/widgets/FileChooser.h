#pragma once

#include <functional>

#include <QStringList>

class QFileDialog;

namespace KYZUVideoEngine::Cutbench {

// Runs a file dialog that its caller has set up: the chosen files, none
// when the user cancels. The import dialogs of the library go through it,
// so that tests can answer in the dialog's place. GUI thread.
class FileChooser {
public:
    using Answer = std::function<QStringList(QFileDialog& dialog)>;

    // The dialog run modally, or the test's answer when one is set. With
    // everyTypedFile, every existing file whose name was typed is among the
    // chosen, also one the dialog's filter hides (for a caller that tells
    // the user why it takes none of that kind).
    static QStringList run(QFileDialog& dialog, bool everyTypedFile = false);
    // An empty function restores the modal dialog.
    static void setAnswer(Answer answer);
};

}  // namespace KYZUVideoEngine::Cutbench
