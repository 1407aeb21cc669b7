#pragma once

#include <QGraphicsScene>

namespace KYZUVideoEngine::Cutbench {

// The tracks view's scene: rows, clips, markers, transition blocks, the
// time pointer, the drop indicator and the transition targets. Its items
// keep their geometry in their own fields and the whole scene repaints on
// every change, so it keeps no index of item positions. Drags over it are
// the view's to handle. GUI thread only.
class TrackGraphicsScene : public QGraphicsScene {
    Q_OBJECT

public:
    explicit TrackGraphicsScene(QObject* parent = nullptr);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
};

}  // namespace KYZUVideoEngine::Cutbench
