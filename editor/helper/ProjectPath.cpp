#include "editor/helper/ProjectPath.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "editor/helper/FileUtilities.h"

namespace KYZUVideoEngine::Cutbench {

ProjectPath* ProjectPath::instance() {
    static ProjectPath* const paths = new ProjectPath();
    return paths;
}

QString ProjectPath::applicationDirPath() const {
    return QCoreApplication::applicationDirPath();
}

QString ProjectPath::mainCacheFolder() const {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!makePath(path, false)) {
        qWarning("ProjectPath::mainCacheFolder :error newFolderError");
        return QString();
    }
    return path;
}

}  // namespace KYZUVideoEngine::Cutbench
