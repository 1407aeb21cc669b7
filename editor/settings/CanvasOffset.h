#pragma once

#include <QPointF>

namespace KYZUVideoEngine::Cutbench {

class TrackItemModel;

// The position numbers of the visual clips' edit pages: how far the clip's
// centre lies from the canvas centre, in canvas pixels (y downward), so a
// centred clip reads 0, 0 on a canvas of any aspect. The clip model keeps
// the engine's values (the track's centre, the box's top-left corner); the
// page converts. GUI thread.
QPointF canvasOffsetOf(const TrackItemModel& clip);
// The top-left x (or y) the clip model takes for a centre that far from
// the canvas centre.
float leftForCanvasOffset(const TrackItemModel& clip, float x);
float topForCanvasOffset(const TrackItemModel& clip, float y);

}  // namespace KYZUVideoEngine::Cutbench
