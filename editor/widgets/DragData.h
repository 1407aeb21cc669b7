#pragma once

#include <QMimeData>
#include <QPixmap>
#include <QString>
#include <QVariant>

namespace KYZUVideoEngine::Cutbench {

// The payload of a drag from a resource list to the timeline. It carries
// the entry as members and no mime format at all, so it means something
// only inside this process: a receiver recognises it by its type
// (dynamic_cast, the class has no meta-object of its own) and reads the
// members. Owned by its drag once handed to it.
class DragData : public QMimeData {
public:
    DragData() = default;

    QPixmap thumbnail;
    // A TrackContentType; 6 a transition.
    int kind = 0;
    QString path;
    QString name;
    // The width in timeline pixels of the clip a drop would make.
    int width = 0;
    int durationFrames = 0;

protected:
    // Empty for every format.
    QVariant retrieveData(const QString& mimeType, QVariant::Type type) const override;
};

}  // namespace KYZUVideoEngine::Cutbench
