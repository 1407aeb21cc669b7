#include "editor/widgets/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace KYZUVideoEngine::Cutbench {

namespace {

FileChooser::Answer& answer() {
    static FileChooser::Answer instance;
    return instance;
}

// The names typed into the dialog's name field: one, or several each in
// double quotes.
QStringList typedNames(const QFileDialog& dialog) {
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || edit->text().trimmed().isEmpty()) return {};
    const QString text = edit->text();
    if (!text.contains(QLatin1Char('"'))) return {text.trimmed()};
    QStringList names;
    const QStringList parts = text.split(QLatin1Char('"'));
    for (int i = 1; i < parts.size(); i += 2) {
        if (!parts[i].isEmpty()) names << parts[i];
    }
    return names;
}

// The chosen files with the typed names of existing files that the dialog
// left out: when some typed names match files it lists, Qt's dialog returns
// only those, so a file its filter hides, typed beside them, would vanish
// without a word instead of reaching the caller, which says why it takes
// none of that kind.
QStringList withTypedFiles(const QFileDialog& dialog, QStringList files) {
    const QDir folder = dialog.directory();
    for (const QString& name : typedNames(dialog)) {
        const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
        if (QFileInfo(path).isFile() && !files.contains(path)) files << path;
    }
    return files;
}

}  // namespace

QStringList FileChooser::run(QFileDialog& dialog, bool everyTypedFile) {
    if (answer()) return answer()(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return everyTypedFile ? withTypedFiles(dialog, dialog.selectedFiles()) : dialog.selectedFiles();
}

void FileChooser::setAnswer(Answer newAnswer) {
    answer() = std::move(newAnswer);
}

}  // namespace KYZUVideoEngine::Cutbench
