/*
 * Turns an export error and the engine's detail into the Chinese text shown to the user. The
 * switch picks the message by error; causeOf cuts the file's name off the detail so that the
 * brackets hold just the reason, while the two source-file errors read the detail itself, as it
 * names the source and not path.
 */
#include "editor/preview/ExportFailureText.h"

#include <QDir>
#include <QFileInfo>

namespace KYZUVideoEngine::Cutbench {

namespace {

// The system's words of a detail that names the file first.
QString causeOf(const QString& detail, const QString& path) {
    // For path "/v/a.mp4", the detail "/v/a.mp4: Disk full" gives "Disk full"; a detail without
    // exactly this prefix is kept whole.
    const QString prefix = path + QStringLiteral(": ");
    return detail.startsWith(prefix) ? detail.mid(prefix.size()) : detail;
}

QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

}  // namespace

QString exportFailureText(KYEdit::KYZUExportError error, const std::string& detail, const QString& path) {
    const QString words = QString::fromStdString(detail);
    const QString cause = causeOf(words, path);
    switch (error) {
        case KYEdit::KYZUExportErrorFolderNotWritable:
            // One arg call with both strings fills the places in a single pass, so a "%2" in the
            // folder's name stays as it is.
            return QString::fromUtf8(
                       "无法在文件夹“%1”中写入视频文件（%2）。\n请换一个可以写入的文件夹再导出。")
                .arg(folderOf(path), cause);
        case KYEdit::KYZUExportErrorDiskFull:
            return QString::fromUtf8(
                       "磁盘空间已满，视频文件没有写完（%"
                       "1）。\n请腾出磁盘空间，或换一个磁盘上的文件夹再导出。")
                .arg(cause);
        case KYEdit::KYZUExportErrorSourceMissing:
            return QString::fromUtf8(
                       "素材文件“%"
                       "1”找不到了（已被移动或删除），视频没有导出。\n请把它放回原处，或从时间线上删去用到它"
                       "的片段后再导出。")
                .arg(QDir::toNativeSeparators(words));
        case KYEdit::KYZUExportErrorSourceUnreadable: {
            // "<file>: <the system's words>"; the words hold no ": ".
            const int split = words.lastIndexOf(QStringLiteral(": "));
            // The last separator counts, so a name may hold one too: "/v/a: b.mov: Denied" gives
            // "/v/a: b.mov" and "Denied". Without a separator the whole detail is the file and the
            // brackets stay empty.
            const QString file = split < 0 ? words : words.left(split);
            const QString reason = split < 0 ? QString() : words.mid(split + 2);
            return QString::fromUtf8(
                       "素材文件“%1”无法读取（%"
                       "2），视频没有导出。\n请恢复它的读取权限，或从时间线上删去用到它"
                       "的片段后再导出。")
                .arg(QDir::toNativeSeparators(file), reason);
        }
        case KYEdit::KYZUExportErrorWriteFailed:
            return QString::fromUtf8("写入视频文件“%1”失败（%2）。\n请重新导出，或换一个文件夹。")
                .arg(QDir::toNativeSeparators(path), cause);
        case KYEdit::KYZUExportErrorInvalidPath:
            return QString::fromUtf8("导出文件的路径无效（%1）。\n请换一个文件夹再导出。").arg(cause);
        case KYEdit::KYZUExportErrorEncodingFailed:
            return QString::fromUtf8("视频编码失败（%1）。\n请重新导出。").arg(cause);
        default:
            return QString::fromUtf8("导出视频失败，请重新导出！");
    }
}

}  // namespace KYZUVideoEngine::Cutbench
