/*
 * Converts between a clip's stored position and its centre's distance from the canvas centre. The
 * two setters' helpers are the inverse of canvasOffsetOf, one axis each, so a change to one
 * formula must be made in the others.
 */
#include "editor/settings/CanvasOffset.h"

#include "editor/model/ProjectModel.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

QPointF canvasCentre() {
    const ProjectModel& project = *ProjectModel::instance();
    return QPointF(project.editWidth() / 2.0, project.editHeight() / 2.0);
}

}  // namespace

QPointF canvasOffsetOf(const TrackItemModel& clip) {
    return clip.position() + clip.centerOffset() - canvasCentre();
}

// With a canvas 1920 wide, position x 100 and centre offset x 200 read as 100 + 200 - 960 = -660;
// back again, -660 + 960 - 200 = 100.
float leftForCanvasOffset(const TrackItemModel& clip, float x) {
    return static_cast<float>(x + canvasCentre().x() - clip.centerOffset().x());
}

float topForCanvasOffset(const TrackItemModel& clip, float y) {
    return static_cast<float>(y + canvasCentre().y() - clip.centerOffset().y());
}

}  // namespace KYZUVideoEngine::Cutbench
