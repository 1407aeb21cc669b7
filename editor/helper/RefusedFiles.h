#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace KYZUVideoEngine::Cutbench {

// The files of one import or drop that the engine cannot read. Each is
// refused as it is checked, with a log line that names it and why; once
// the rest is done, one box names them all, each with its cause, so that
// nothing the user brought vanishes without a word. GUI thread.
class RefusedFiles {
public:
    // Checks the file as the material of a clip of the kind (media or
    // audio); true, logged and kept for the box when the engine cannot read
    // it.
    bool refuses(const QString& path, int kind);
    // Checks a file brought to the media library: true, logged and kept for
    // the box when its suffix names no image, video or sound, else as
    // refuses with the clip kind its suffix gives.
    bool refusesImport(const QString& path);
    bool isEmpty() const { return mLines.isEmpty(); }
    QString title() const;
    // A line that says the files were not added, then one line per file:
    // its name and why.
    QString message() const;
    // The box (through UserNotice), when any file was refused.
    void report(QWidget* parent) const;

private:
    void refuse(const QString& path, const QString& problem);

    QStringList mLines;
};

}  // namespace KYZUVideoEngine::Cutbench
