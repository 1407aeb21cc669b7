#include "editor/widgets/FileChooser.h"

#include <QFileDialog>

namespace KYZUVideoEngine::Cutbench {

namespace {

FileChooser::Answer& answer() {
    static FileChooser::Answer instance;
    return instance;
}

}  // namespace

QStringList FileChooser::run(QFileDialog& dialog) {
    if (answer()) return answer()(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

void FileChooser::setAnswer(Answer newAnswer) {
    answer() = std::move(newAnswer);
}

}  // namespace KYZUVideoEngine::Cutbench
