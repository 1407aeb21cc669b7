/*
 * Overrides the four drag handlers with empty bodies, so that QGraphicsScene's own handling, which
 * passes drags on to items, does not run.
 */
#include "editor/timeline/TimeLineGraphicsScene.h"

namespace KYZUVideoEngine::Cutbench {

void TimeLineGraphicsScene::dragEnterEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

void TimeLineGraphicsScene::dragMoveEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

void TimeLineGraphicsScene::dragLeaveEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

void TimeLineGraphicsScene::dropEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

}  // namespace KYZUVideoEngine::Cutbench
