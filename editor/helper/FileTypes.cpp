/*
 * Tells images, videos and sounds apart from two readings of a path: its suffix, and the streams
 * FFmpeg finds inside. fileTypeOf joins them; the suffix decides whether the path counts as media
 * at all, then a kind found in the content overrides the one from the name. Content kinds come
 * through one process-wide cache behind a mutex, whereas contentTypeOf opens the file itself and
 * leaves the cache alone. Kinds travel as the numbers 0 to 3, and a content kind of 0 means no
 * answer rather than no media.
 */
#include "editor/helper/FileTypes.h"

#include <map>
#include <mutex>

#include <QDateTime>
#include <QFileInfo>

#include "editor/helper/MediaInput.h"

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

// Only the text after the last dot counts, lower-cased first: "a.b.PNG" is looked up as "png". The
// upper-case entries therefore never match here and serve the suffix lists alone, so a new suffix
// needs its lower-case form in the table to be recognised.
bool suffixIn(const QString& path, const QStringList& table) {
    return table.contains(QFileInfo(path).suffix().toLower(), Qt::CaseSensitive);
}

int nameTypeOf(const QString& path) {
    if (suffixIn(path, imageTable())) return 1;
    if (suffixIn(path, videoTable())) return 2;
    if (suffixIn(path, audioTable())) return 3;
    return 0;
}

// FFmpeg's readers of single pictures: "image2", the "..._pipe" ones of
// each still format, and GIF's.
bool readsPictures(const AVInputFormat* format) {
    if (!format || !format->name) return false;
    const QByteArray name(format->name);
    return name == "image2" || name == "gif" || name == "apng" || name.endsWith("_pipe");
}

// The kinds read from the files, with the size and time they were read at.
class ContentTypes {
public:
    int typeOf(const QString& path) {
        const QFileInfo file(path);
        if (!file.isFile()) return 0;
        // The stamp is taken before the file is read. If the file changes during the read, the
        // entry keeps the older stamp, and the next call sees a mismatch and reads again.
        const Stamp stamp{file.size(), file.lastModified().toMSecsSinceEpoch()};
        {
            std::lock_guard<std::mutex> lock(mMutex);
            const auto found = mTypes.find(path);
            if (found != mTypes.end() && found->second.stamp == stamp) return found->second.type;
        }
        // Read without the lock: another path need not wait for this one.
        const int type = contentTypeOf(path);
        std::lock_guard<std::mutex> lock(mMutex);
        // Two threads may read the same path at once; the later one overwrites the entry. A kind
        // of 0 is stored too, so an unreadable file is not opened again until its size or time
        // changes.
        mTypes[path] = {stamp, type};
        return type;
    }

private:
    struct Stamp {
        qint64 size;
        qint64 modified;
        bool operator==(const Stamp& other) const { return size == other.size && modified == other.modified; }
    };
    struct Entry {
        Stamp stamp;
        int type;
    };
    std::mutex mMutex;
    std::map<QString, Entry> mTypes;
};

ContentTypes& contentTypes() {
    static ContentTypes types;
    return types;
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
    return fileTypeOf(path) == 1;
}
bool isVideoFile(const QString& path) {
    return fileTypeOf(path) == 2;
}
bool isAudioFile(const QString& path) {
    return fileTypeOf(path) == 3;
}

int contentTypeOf(const QString& path) {
    if (!QFileInfo(path).isFile()) return 0;
    FormatContextPtr input = openMediaInput(path);
    if (!input) return 0;
    // This must come before the streams are looked at, because FFmpeg presents a still picture as
    // a video stream and it would be taken for a movie below.
    if (readsPictures(input->iformat)) return 1;
    // Containers without a header find their streams in the first packets.
    if (input->nb_streams == 0 && avformat_find_stream_info(input.get(), nullptr) < 0) return 0;
    bool pictures = false;
    bool sound = false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        // A cover picture of a sound file is no video.
        if (type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            pictures = true;
        if (type == AVMEDIA_TYPE_AUDIO) sound = true;
    }
    // Pictures outrank sound, so the order of the streams does not matter: one video and two audio
    // streams give 2.
    if (pictures) return 2;
    return sound ? 3 : 0;
}

int fileTypeOf(const QString& path) {
    const int named = nameTypeOf(path);
    // A name outside the tables ends here without the file being opened. Otherwise a GIF named
    // "clip.mp4" has 2 by name and 1 by content and gives 1, while a missing "clip.mp4" has
    // content 0 and stays 2.
    if (named == 0) return 0;
    const int content = contentTypes().typeOf(path);
    return content != 0 ? content : named;
}

}  // namespace KYZUVideoEngine::Cutbench
