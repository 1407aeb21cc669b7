/*
 * Switches off the scene's item index and its built-in drag handling.
 */
#include "editor/timeline/TrackGraphicsScene.h"

namespace KYZUVideoEngine::Cutbench {

TrackGraphicsScene::TrackGraphicsScene(QObject* parent) : QGraphicsScene(parent) {
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

// These empty overrides keep QGraphicsScene's own handlers, which pass drags to the items, from
// running.
void TrackGraphicsScene::dragEnterEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

void TrackGraphicsScene::dragMoveEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

void TrackGraphicsScene::dragLeaveEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

void TrackGraphicsScene::dropEvent(QGraphicsSceneDragDropEvent* /*event*/) {}

}  // namespace KYZUVideoEngine::Cutbench
