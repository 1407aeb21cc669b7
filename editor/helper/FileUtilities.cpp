/*
 * Answers small questions about files, folders, processes and network interfaces, and deletes
 * folder trees. The folder functions build on one another: the path list extends the name list,
 * which first asks dirExists, and dirExists empties a folder through removeDirRecursively.
 * Deletion is iterative: removalPass works repeatedly on one list of paths instead of calling
 * itself for each level. Nothing is kept between calls.
 */
#include "editor/helper/FileUtilities.h"

#include <signal.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr QDir::Filters kTreeEntries =
    QDir::Dirs | QDir::Files | QDir::Readable | QDir::Writable | QDir::Hidden | QDir::NoDotAndDotDot;

QStringList treeEntries(const QString& folder) {
    QStringList paths;
    for (const QFileInfo& info : QDir(folder).entryInfoList(kTreeEntries, QDir::Name)) {
        // Absolute paths let removalPass tell by comparing text whether an entry is already
        // queued.
        paths << info.absoluteFilePath();
    }
    return paths;
}

// One walk of the work list from its last entry to its first: files and
// links go, empty folders go, a folder's entries are queued behind the
// list's end for the next pass.
void removalPass(QStringList& work) {
    // Going backward keeps the index valid: removeAt shifts only entries already visited, and
    // children appended at the end wait for the next pass.
    for (int i = work.size() - 1; i >= 0; --i) {
        const QFileInfo info(work[i]);
        // The link test is needed because isDir follows links; without it a link to a folder would
        // have its target's entries queued for deletion.
        if (info.isSymLink() || !info.isDir()) {
            QFile::remove(work[i]);
            work.removeAt(i);
            continue;
        }
        const QStringList children = treeEntries(work[i]);
        if (children.isEmpty()) {
            QDir().rmdir(work[i]);
            work.removeAt(i);
            continue;
        }
        for (const QString& child : children) {
            if (!work.contains(child)) work << child;
        }
    }
}

QByteArray processName(const QString& pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    QByteArray name = comm.readAll();
    if (name.endsWith('\n')) name.chop(1);
    return name;
}

}  // namespace

bool fileExists(const QString& path, bool remove) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    if (remove && !QFile::remove(path)) qWarning() << "fileExists: could not delete" << path;
    return true;
}

bool dirExists(const QString& path, bool remove) {
    if (path.isEmpty() || !QDir(path).exists()) return false;
    if (remove) removeDirRecursively(path, false);
    return true;
}

bool removeDirRecursively(const QString& path, bool removeSelf) {
    QDir dir(path);
    if (!dir.exists()) return false;
    QStringList work = treeEntries(path);
    // The bound is read anew each time, as the list grows and shrinks. For a/b/f, starting from
    // [a], the passes leave [a, b], then [a, b, f], then nothing. A file that cannot be deleted is
    // queued again by its folder, and the rising count is what ends the loop.
    for (int passes = 0; passes < work.size(); ++passes) removalPass(work);
    // Qt removes a link it meets as a link, without entering it.
    if (removeSelf) dir.removeRecursively();
    return true;
}

bool makePath(const QString& path, bool /*hidden*/) {
    if (QDir(path).exists()) return true;
    return QDir().mkpath(path) && QDir(path).exists();
}

QString fileNameWithoutSuffix(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QStringList fileNamesInDir(const QString& dir, const QStringList& nameFilters) {
    if (!dirExists(dir, false)) return {};
    return QDir(dir).entryList(nameFilters, QDir::Files | QDir::Readable, QDir::Name);
}

QStringList filePathsInDir(const QString& dir, const QStringList& nameFilters) {
    QStringList paths;
    for (const QString& name : fileNamesInDir(dir, nameFilters)) paths << dir + QLatin1Char('/') + name;
    return paths;
}

int countProcessesByName(const QString& name) {
    // Linux cuts comm to 15 bytes, so a longer name matches no process.
    const QByteArray wanted = name.toUtf8();
    int count = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid || processName(entry) != wanted) continue;
        // Signal 0 only checks that the process exists and may be signalled; one that has ended
        // since the listing is not counted.
        if (kill(pid, 0) == 0) ++count;
    }
    return count;
}

QString macAddress() {
    QString greatest;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        // Taking the greatest address makes the result independent of the order in which the
        // interfaces are listed.
        greatest = qMax(greatest, interface.hardwareAddress());
    }
    return greatest;
}

}  // namespace KYZUVideoEngine::Cutbench
