#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

// Where the editor's own folders are. No state; any thread.
class ProjectPath {
public:
    // Made on the first call, never destroyed.
    static ProjectPath* instance();

    // The folder of the program.
    QString applicationDirPath() const;
    // The per-user configuration folder, the editor's main cache folder,
    // made when missing; empty text, with a warning, when it cannot be.
    QString mainCacheFolder() const;

private:
    ProjectPath() = default;
};

}  // namespace KYZUVideoEngine::Cutbench
