/*
 * Asks the engine first whether it can read the file, and only after a refusal looks for the
 * cause, first in the file system and then with FFmpeg.
 */
#include "editor/helper/MediaReadProblem.h"

#include <QFileInfo>

#include "Render/Edit/KYZUResource.h"
#include "editor/helper/MediaInput.h"
#include "editor/helper/TrackContentType.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// What is wrong with a file that the engine refused, from its outside in.
QString causeOf(const QString& path, int kind) {
    const QFileInfo file(path);
    // The order matters: size() is 0 for a missing file too, so the empty-file text must come
    // after the check that the file exists.
    if (!file.exists()) return QString::fromUtf8("文件不存在");
    if (!file.isFile()) return QString::fromUtf8("不是文件");
    if (!file.isReadable()) return QString::fromUtf8("文件无法打开");
    if (file.size() == 0) return QString::fromUtf8("文件是空的");
    int error = 0;
    if (!openMediaInput(path, &error)) {
        return QString::fromUtf8("不是能读的视频、音频或图片（%1）").arg(ffmpegErrorText(error));
    }
    // FFmpeg opened the file, so the refusal is put down to its content: a sound file on a picture
    // clip gets the second text.
    return kind == TrackContentAudio ? QString::fromUtf8("其中没有能读的声音")
                                     : QString::fromUtf8("其中没有能读的画面");
}

}  // namespace

QString mediaReadProblem(const QString& path, int kind) {
    KYEdit::KYZUResourceType type = KYEdit::KYZUResourceTypeNone;
    if (kind == TrackContentMedia) type = KYEdit::KYZUResourceTypeMediaFile;
    if (kind == TrackContentAudio) type = KYEdit::KYZUResourceTypeAudioFile;
    if (type == KYEdit::KYZUResourceTypeNone) return QString();
    if (KYEdit::KYZUResource(type, path.toUtf8().toStdString()).isValid()) return QString();
    return causeOf(path, kind);
}

}  // namespace KYZUVideoEngine::Cutbench
