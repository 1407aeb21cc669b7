#include "editor/helper/RefusedFiles.h"

#include <QFileInfo>
#include <QtDebug>

#include "editor/helper/MediaReadProblem.h"
#include "editor/helper/UserNotice.h"

namespace KYZUVideoEngine::Cutbench {

bool RefusedFiles::refuses(const QString& path, int kind) {
    const QString problem = mediaReadProblem(path, kind);
    if (problem.isEmpty()) return false;
    qWarning("RefusedFiles: %s cannot be read and is not added: %s", qUtf8Printable(path),
             qUtf8Printable(problem));
    mLines << QString::fromUtf8("%1：%2").arg(QFileInfo(path).fileName(), problem);
    return true;
}

QString RefusedFiles::title() const {
    return QString::fromUtf8("文件无法读取");
}

QString RefusedFiles::message() const {
    return QString::fromUtf8("以下文件无法读取，没有加入：\n") + mLines.join(QLatin1Char('\n'));
}

void RefusedFiles::report(QWidget* parent) const {
    if (!isEmpty()) UserNotice::warn(parent, title(), message());
}

}  // namespace KYZUVideoEngine::Cutbench
