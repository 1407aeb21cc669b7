#pragma once

#include <QMetaType>
#include <QPixmap>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// One row of the background list: a picture file with its caption, the
// picture and its blurred, rounded backdrop. The picture is read at most
// 308 x 160 (twice the row's picture band), so a huge file costs little.
// A plain value. GUI thread (it makes pixmaps).
struct BackgroundItemData {
    BackgroundItemData() = default;
    // An empty path leaves both pictures null; a file that is no picture
    // too.
    BackgroundItemData(const QString& imagePath, const QString& caption);

    QString imagePath;
    QString caption;
    QPixmap image;
    QPixmap backdrop;
};

}  // namespace KYZUVideoEngine::Cutbench

// Known to Qt's meta types as "BackgroundItemData", registered on first
// use, so that list rows carry it in a QVariant.
QT_BEGIN_NAMESPACE
template <>
struct QMetaTypeId<KYZUVideoEngine::Cutbench::BackgroundItemData> {
    enum { Defined = 1 };
    static int qt_metatype_id() {
        static QBasicAtomicInt metatypeId = Q_BASIC_ATOMIC_INITIALIZER(0);
        if (const int id = metatypeId.loadAcquire()) return id;
        const int newId = qRegisterMetaType<KYZUVideoEngine::Cutbench::BackgroundItemData>(
            "BackgroundItemData",
            reinterpret_cast<KYZUVideoEngine::Cutbench::BackgroundItemData*>(quintptr(-1)));
        metatypeId.storeRelease(newId);
        return newId;
    }
};
QT_END_NAMESPACE
