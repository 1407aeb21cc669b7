#pragma once

#include <QGraphicsView>
#include <QMatrix>

class QGraphicsPathItem;
class QGraphicsScene;
class QPropertyAnimation;

namespace KYZUVideoEngine::Cutbench {

class EditorControllerObject;
class EditorObject;
class ItemModel;

// The transparent canvas laid over the preview. It shows one on-canvas
// editor for a clip chosen elsewhere (edit mode 1 the transform frame, 2 the
// mask frame, 0 none) and maps canvas coordinates (project pixels, origin
// top left, y down) to its own pixels. The rest of the editor reaches it
// through the project model. GUI thread only.
class EditorGraphicsView : public QGraphicsView {
    Q_OBJECT
    Q_PROPERTY(double snapFrameIndicatorAlpha READ snapFrameIndicatorAlpha WRITE setSnapFrameIndicatorAlpha)

public:
    explicit EditorGraphicsView(QWidget* parent = nullptr);
    ~EditorGraphicsView() override;

    void showTransformEditor(ItemModel* model);
    void showMaskEditor(ItemModel* model);
    // Deletes the editor object later and leaves mode 0; nothing without one.
    void clearEditorObject();
    // Reloads the editor object from its clip.
    void refreshEditor();
    int editMode() const;
    QMatrix canvasMatrix() const;
    EditorControllerObject* controllerObject() const;
    void rebuildEditor();
    void clearScene();
    // A red border fading in and out once.
    void showSnapFrameIndicator();
    void setSnapFrameIndicatorAlpha(double alpha);
    double snapFrameIndicatorAlpha() const;

signals:
    // After every edit made on the canvas.
    void controllerObjectChanged();

public slots:
    void sceneSelectionChanged();
    void snapFrameAnimationFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsScene* mScene = nullptr;
    QGraphicsPathItem* mSnapFrameItem = nullptr;
    QPropertyAnimation* mSnapFrameAnimation = nullptr;
    int mEditMode = 0;
    EditorObject* mEditorObject = nullptr;
    EditorControllerObject* mController = nullptr;
    QMatrix mCanvasMatrix;
};

}  // namespace KYZUVideoEngine::Cutbench
