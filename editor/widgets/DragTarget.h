#pragma once

#include <QPixmap>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// What a drag out of a resource list asks of the timeline it goes to: the
// width of a clip of that many frames at the timeline's scale, the waveform
// picture of an audio file at its zoom, and to know the kind being dragged
// while the drag runs (0 again after it). The timeline implements it and
// registers itself with DragStart when it is made. Nobody deletes a target
// through this interface. GUI thread.
class DragTarget {
public:
    virtual int clipWidth(int frames) const = 0;
    virtual QPixmap waveformPicture(const QString& path) const = 0;
    virtual void setDraggingType(int kind) = 0;

protected:
    ~DragTarget() = default;
};

}  // namespace KYZUVideoEngine::Cutbench
