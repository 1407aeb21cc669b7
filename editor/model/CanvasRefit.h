#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QPointF>
#include <QSize>

namespace KYZUVideoEngine::Cutbench {

class TrackItemModel;

// How the visual clips follow a change of the canvas's size (the viewer's
// aspect choice). A clip the user has not placed (TrackItemModel::
// isPlacedByUser) lies again as a new clip of its kind lies on the new
// canvas (TrackItemModel::placeOnCanvas: a picture fitted inside it, a
// sticker or a text centred at its own size). A placed clip keeps its
// place relative to the canvas: the engine's rebuild at the new size moves
// its centre and its position key frames by each axis' ratio. It keeps its
// size relative to the box its content fills when fitted inside the
// canvas: its scale, the static one and every scale key frame, becomes the
// one it had times the ratio of that box's scale on the new canvas to the
// old (so a clip the user scaled to half its fitted box is half its fitted
// box again), whatever the rebuild made of it. A clip whose content had no
// size yet keeps what the rebuild gives.
//
// Made from the clips on the old canvas before the project is rebuilt,
// applied after the rebuild, both under the engine lock: the models keep
// their tracks' ids, which the rebuild keeps. GUI thread.
class CanvasRefit {
public:
    CanvasRefit(const std::vector<TrackItemModel*>& clips, QSize oldCanvas);
    void applyTo(QSize newCanvas) const;

private:
    struct Clip {
        TrackItemModel* model = nullptr;
        bool placed = false;
        QSize content;
        QPointF scale;
        // Stored key frame keys to their scale values.
        std::map<int64_t, QPointF> scaleKeys;
    };
    static Clip takenFrom(TrackItemModel& model);
    static void rescale(const Clip& clip, float factor);

    std::vector<Clip> mClips;
    QSize mOldCanvas;
};

}  // namespace KYZUVideoEngine::Cutbench
