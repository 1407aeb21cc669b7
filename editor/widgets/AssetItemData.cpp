/*
 * Fills one library entry by reading its path. The constructor stores the kind, path and name,
 * takes the project frame rate once and then branches on the kind: media files are sorted by file
 * type and measured, package folders show the picture kept inside them. Lengths in seconds become
 * frames at that rate, so an entry made before a change of rate keeps its old count.
 */
#include "editor/widgets/AssetItemData.h"

#include <QFileInfo>

#include "editor/helper/FileTypes.h"
#include "editor/helper/FileUtilities.h"
#include "editor/helper/GlobalAudio.h"
#include "editor/helper/GlobalVideo.h"
#include "editor/helper/ImageCache.h"
#include "editor/helper/ProjectFrameRate.h"
#include "editor/helper/StillReader.h"
#include "editor/helper/TrackContentType.h"
#include "editor/widgets/PackageFrames.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kMusicPicture = ":playerIcons/playerIcons/music.png";
// Twice the library tile's picture band: sharp on a high-density screen,
// and a 6000 x 4000 photo costs 240 x 160 pixels instead of 96 MB.
constexpr int kThumbnailWidth = 308;
constexpr int kThumbnailHeight = 160;
constexpr int kImageSeconds = 6;
constexpr int kPackageSeconds = 5;
constexpr int kIconRadius = 16;

QPixmap readThumbnail(const QString& path) {
    return QPixmap::fromImage(readStillWithin(path, QSize(kThumbnailWidth, kThumbnailHeight)));
}

// The picture bearing the folder's own name: its GIF (first frame) when
// there is one, else its PNG.
QPixmap packagePicture(const QString& folder, const QString& name) {
    // A folder "packs/star" with the name "star" is searched for "packs/star/star.gif", then
    // "packs/star/star.png"; with neither, the picture stays null.
    const QString base = folder + QLatin1Char('/') + name;
    for (const char* suffix : {".gif", ".png"}) {
        const QString file = base + QLatin1String(suffix);
        if (fileExists(file, false)) return readThumbnail(file);
    }
    return {};
}

}  // namespace

AssetItemData::AssetItemData(const QString& path, int kind)
    : kind(kind), path(path), fileName(QFileInfo(path).fileName()) {
    const int fps = ProjectFrameRate::current();
    switch (kind) {
        case TrackContentMedia:
        case TrackContentAudio: {
            // The backdrop is made from the file itself unless the audio branch below swaps in the
            // music picture, as a sound file has no image to blur.
            QString iconSource = path;
            mediaType = fileTypeOf(path);
            if (mediaType == 1) {
                // A still has no length of its own, so it gets a fixed one: at 30 frames per
                // second, 6 seconds make 180 frames. The product is formed as a double, so it
                // cannot overflow an int before it is clamped.
                durationFrames = clampedFrameCount(static_cast<double>(fps) * kImageSeconds);
                thumbnail = readThumbnail(path);
            } else if (mediaType == 2) {
                durationFrames = clampedFrameCount(GlobalVideo::getVideoMetaData(path).duration * fps);
                thumbnail = ImageCache::instance()->videoFirstFrame(path);
            } else if (mediaType == 3) {
                // The parameter hides the member here, so this-> is needed to change the entry. A
                // sound file handed in as media thus ends up as an audio entry.
                this->kind = TrackContentAudio;
                durationFrames = clampedFrameCount(GlobalAudio::getAudioMetaData(path).duration * fps);
                thumbnail = QPixmap(QString::fromLatin1(kMusicPicture));
                iconSource = QString::fromLatin1(kMusicPicture);
            }
            icon = ImageCache::instance()->roundedThumbnail(iconSource, kIconRadius, true);
            break;
        }
        case TrackContentText:
        case TrackContentSticker:
            durationFrames = packageFrames(path, fps);
            thumbnail = packagePicture(path, fileName);
            break;
        case TrackContentFilter:
        case TrackContentEffect:
        case TrackContentTransition:
            durationFrames = clampedFrameCount(static_cast<double>(fps) * kPackageSeconds);
            thumbnail = packagePicture(path, fileName);
            break;
        default:
            break;
    }
}

}  // namespace KYZUVideoEngine::Cutbench
