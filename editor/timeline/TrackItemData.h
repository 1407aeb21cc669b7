#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// One new clip as a drop describes it; the clip item copies what it needs.
class TrackItemData : public QObject {
public:
    using QObject::QObject;

    // Scene x of the clip's left edge, pixels.
    int x = 0;
    // The clip's TrackContentType.
    int kind = 0;
    QPixmap thumbnail;
    QString name;
    // The clip's width at the current zoom, pixels.
    int width = 0;
    // The file or resource folder.
    QString path;
    int durationFrames = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
