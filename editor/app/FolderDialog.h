#pragma once

#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// Asks the user for a folder: the selected entries, empty when the user
// cancels. The export command asks through it (a modal folder dialog by
// default), so that tests can answer in its place.
class FolderDialog {
public:
    virtual ~FolderDialog() = default;
    virtual QStringList chooseFolder(const QString& title) = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
