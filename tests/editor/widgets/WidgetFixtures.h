#pragma once

#include <string>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include "editor/model/ProjectModel.h"
#include "tests/support/TempDir.h"

namespace kytest {

// A media file that the build generated for the widget tests.
inline QString widgetFixture(const char* name) {
    return QString::fromUtf8(KY_FIXTURE_DIR) + QLatin1Char('/') + QString::fromUtf8(name);
}

inline QString qtPath(const std::string& path) {
    return QString::fromStdString(path);
}

// A package folder named name under dir, with config.json holding config
// when it is not empty, and under the folder's own name a picture for each
// suffix given: ".png" a red 40 x 20 still, ".gif" the blue 32 x 32 GIF.
inline QString packageFolder(const TempDir& dir, const std::string& name, const std::string& config,
                             std::initializer_list<const char*> pictures = {}) {
    dir.write(name + "/keep", "");
    if (!config.empty()) dir.write(name + "/config.json", config);
    const QString folder = qtPath(dir.file(name));
    const QString base = folder + QLatin1Char('/') + QString::fromStdString(name);
    for (const std::string suffix : pictures) {
        if (suffix == ".gif") {
            QFile::copy(widgetFixture("widgets_small.gif"), base + QStringLiteral(".gif"));
        } else {
            QImage picture(40, 20, QImage::Format_RGB32);
            picture.fill(Qt::red);
            picture.save(base + QString::fromStdString(suffix));
        }
    }
    return folder;
}

// Sets the project's frame rate for a scope, then puts 25 back.
class ProjectFps {
public:
    explicit ProjectFps(int fps) { KYZUVideoEngine::Cutbench::ProjectModel::instance()->setFps(fps); }
    ~ProjectFps() { KYZUVideoEngine::Cutbench::ProjectModel::instance()->setFps(25); }
    ProjectFps(const ProjectFps&) = delete;
    ProjectFps& operator=(const ProjectFps&) = delete;
};

}  // namespace kytest
