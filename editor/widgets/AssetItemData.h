#pragma once

#include <QMetaType>
#include <QPixmap>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// One entry of the media library and of the resource lists: a media file
// (video, still image or audio) or a package folder (text bubble, sticker,
// filter, effect, transition). The drag-source lists keep one per row and
// hand its kind, path, name, thumbnail and duration to the drag payload.
// A plain value; its pictures and texts are shared implicitly.
struct AssetItemData {
    // Empty texts and pictures, zero numbers.
    AssetItemData() = default;
    // Reads the entry of the path as the kind describes it: the media type,
    // the duration in frames at the project's frame rate of this moment, the
    // pictures and the name. Never fails: what cannot be read stays empty or
    // zero. GUI thread (it makes pixmaps).
    AssetItemData(const QString& path, int kind);

    // A TrackContentType: 1 media, 2 audio, 3 text, 4 filter, 5 effect,
    // 6 transition, 7 sticker; 0 for none of these.
    int kind = 0;
    // 0 none, 1 image, 2 video, 3 audio; set for kinds 1 and 2 only.
    int mediaType = 0;
    QString path;
    // The picture of the entry in the lists and on the drag picture; a
    // still is read at most 308 x 160 (twice a tile's picture band).
    QPixmap thumbnail;
    // The last component of the path; the special tiles' label.
    QString fileName;
    // Within the int range, never negative.
    int durationFrames = 0;
    // Media files only: the rounded, blurred backdrop behind the thumbnail.
    QPixmap icon;
};

}  // namespace KYZUVideoEngine::Cutbench

// Known to Qt's meta types as "AssetItemData", registered on first use, so
// that list rows carry it in a QVariant.
QT_BEGIN_NAMESPACE
template <>
struct QMetaTypeId<KYZUVideoEngine::Cutbench::AssetItemData> {
    enum { Defined = 1 };
    static int qt_metatype_id() {
        static QBasicAtomicInt metatypeId = Q_BASIC_ATOMIC_INITIALIZER(0);
        if (const int id = metatypeId.loadAcquire()) return id;
        const int newId = qRegisterMetaType<KYZUVideoEngine::Cutbench::AssetItemData>(
            "AssetItemData", reinterpret_cast<KYZUVideoEngine::Cutbench::AssetItemData*>(quintptr(-1)));
        metatypeId.storeRelease(newId);
        return newId;
    }
};
QT_END_NAMESPACE
