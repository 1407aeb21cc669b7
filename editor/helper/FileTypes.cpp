#include "editor/helper/FileTypes.h"

#include <QFileInfo>

namespace KYZUVideoEngine::Cutbench {

namespace {

const QStringList& imageTable() {
    static const QStringList table{"png", "PNG", "JPG", "JPEG", "BMP",  "GIF",  "jpg",  "jpeg",
                                   "bmp", "gif", "tif", "TIF",  "tiff", "TIFF", "webp", "WEBP"};
    return table;
}

const QStringList& videoTable() {
    static const QStringList table{"avi",  "AVI",  "MP4", "mov", "MOV", "mp4", "mkv",  "MKV",  "webm", "WEBM",
                                   "m4v",  "M4V",  "ts",  "TS",  "mts", "MTS", "m2ts", "M2TS", "mpg",  "MPG",
                                   "mpeg", "MPEG", "flv", "FLV", "wmv", "WMV", "3gp",  "3GP"};
    return table;
}

const QStringList& audioTable() {
    static const QStringList table{"mp3", "MP3", "WAV", "wav", "MIDI", "midi", "WMA",
                                   "wma", "m4a", "M4A", "aac", "AAC",  "flac", "FLAC",
                                   "ogg", "OGG", "oga", "OGA", "opus", "OPUS"};
    return table;
}

QStringList withPrefix(const QStringList& table, int mode) {
    const QString prefix = mode == 0 ? QStringLiteral(".") : mode == 1 ? QStringLiteral("*.") : QString();
    QStringList entries;
    entries.reserve(table.size());
    for (const QString& entry : table) entries << prefix + entry;
    return entries;
}

bool suffixIn(const QString& path, const QStringList& table) {
    return table.contains(QFileInfo(path).suffix().toLower(), Qt::CaseSensitive);
}

}  // namespace

QStringList imageSuffixes(int mode) {
    return withPrefix(imageTable(), mode);
}
QStringList videoSuffixes(int mode) {
    return withPrefix(videoTable(), mode);
}
QStringList audioSuffixes(int mode) {
    return withPrefix(audioTable(), mode);
}

bool isImageFile(const QString& path) {
    return suffixIn(path, imageTable());
}
bool isVideoFile(const QString& path) {
    return suffixIn(path, videoTable());
}
bool isAudioFile(const QString& path) {
    return suffixIn(path, audioTable());
}

int fileTypeOf(const QString& path) {
    if (isImageFile(path)) return 1;
    if (isVideoFile(path)) return 2;
    if (isAudioFile(path)) return 3;
    return 0;
}

}  // namespace KYZUVideoEngine::Cutbench
