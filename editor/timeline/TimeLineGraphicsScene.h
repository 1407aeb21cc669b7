#pragma once

#include <QGraphicsScene>

namespace KYZUVideoEngine::Cutbench {

// The ruler view's scene: drags over the ruler do nothing. GUI thread only.
class TimeLineGraphicsScene : public QGraphicsScene {
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
};

}  // namespace KYZUVideoEngine::Cutbench
