#include "editor/helper/RefusedFiles.h"

#include <QFileInfo>
#include <QtDebug>

#include "editor/helper/FileTypes.h"
#include "editor/helper/MediaReadProblem.h"
#include "editor/helper/TrackContentType.h"
#include "editor/helper/UserNotice.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Why the media library takes no file of this name: its suffix, or the
// lack of one.
QString kindProblem(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) return QString::fromUtf8("不是图片、视频或音频文件（文件名没有后缀）");
    return QString::fromUtf8("不是图片、视频或音频文件（不支持 .%1 文件）").arg(suffix);
}

}  // namespace

bool RefusedFiles::refuses(const QString& path, int kind) {
    const QString problem = mediaReadProblem(path, kind);
    if (problem.isEmpty()) return false;
    refuse(path, problem);
    return true;
}

bool RefusedFiles::refusesImport(const QString& path) {
    const int type = fileTypeOf(path);
    if (type != 0) return refuses(path, type == 3 ? TrackContentAudio : TrackContentMedia);
    refuse(path, kindProblem(path));
    return true;
}

void RefusedFiles::refuse(const QString& path, const QString& problem) {
    qWarning("RefusedFiles: %s cannot be read and is not added: %s", qUtf8Printable(path),
             qUtf8Printable(problem));
    mLines << QString::fromUtf8("%1：%2").arg(QFileInfo(path).fileName(), problem);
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
