#pragma once

#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// Small file-system operations of the editor. None of them throws or reports
// beyond its result; paths are handed to Qt, which passes them to the system
// as UTF-8 once the program has made UTF-8 its local 8-bit codec.

// Whether the path names an existing file (not a folder). With remove set
// the file is deleted first; the answer stays true when the deletion fails
// (callers only need to know that it was there), with a warning.
bool fileExists(const QString& path, bool remove);
// Whether the path names an existing folder; with remove set the folder is
// emptied (it stays itself).
bool dirExists(const QString& path, bool remove);
// Deletes what the folder holds, bottom up, and the folder itself when
// removeSelf is set. A symbolic link inside the tree is removed as a link:
// what it points to is never entered nor deleted. Failed deletions are not
// reported; false only when the folder does not exist.
bool removeDirRecursively(const QString& path, bool removeSelf);
// Makes the folder with its missing parents; true when it exists afterwards.
// Linux has no hidden attribute and a leading dot would rename the folder,
// so hidden changes nothing here.
bool makePath(const QString& path, bool hidden);

// The file name up to its last "."; the whole name without one, and empty
// text for a name whose only "." comes first (".profile").
QString fileNameWithoutSuffix(const QString& path);
// The readable files of the folder that match the name filters, sorted by
// name; empty when the folder does not exist. The second gives "dir/name".
QStringList fileNamesInDir(const QString& dir, const QStringList& nameFilters);
QStringList filePathsInDir(const QString& dir, const QStringList& nameFilters);

// The running processes whose name (/proc/<pid>/comm) equals the name's
// UTF-8 bytes and that this process may signal. Nothing is signalled.
int countProcessesByName(const QString& name);
// The greatest hardware address, in text order, of the interfaces that are
// up and running; empty when there is none.
QString macAddress();

}  // namespace KYZUVideoEngine::Cutbench
