// Test stand-in of the canvas view: a plain graphics view that records what
// the project model asks of it and keeps the edit mode. The preview issue
// deletes this file when it builds the class.
#include "editor/view/EditorGraphicsView.h"

#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

using kytest::StandInCalls;

namespace {

QString pointerText(const void* pointer) {
    return QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

}  // namespace

EditorGraphicsView::EditorGraphicsView(QWidget* parent) : QGraphicsView(parent) {}

void EditorGraphicsView::showTransformEditor(ItemModel* model) {
    StandInCalls::record(
        QStringLiteral("EditorGraphicsView::showTransformEditor(%1)").arg(pointerText(model)));
    mEditMode = 1;
}

void EditorGraphicsView::showMaskEditor(ItemModel* model) {
    StandInCalls::record(QStringLiteral("EditorGraphicsView::showMaskEditor(%1)").arg(pointerText(model)));
    mEditMode = 2;
}

void EditorGraphicsView::clearEditorObject() {
    StandInCalls::record(QStringLiteral("EditorGraphicsView::clearEditorObject"));
    mEditMode = 0;
}

void EditorGraphicsView::refreshEditor() {
    StandInCalls::record(QStringLiteral("EditorGraphicsView::refreshEditor"));
}

int EditorGraphicsView::editMode() const {
    return mEditMode;
}

QMatrix EditorGraphicsView::canvasMatrix() const {
    return mCanvasMatrix;
}

EditorControllerObject* EditorGraphicsView::controllerObject() const {
    return mController;
}

void EditorGraphicsView::sceneSelectionChanged() {}

void EditorGraphicsView::snapFrameAnimationFinished() {}

void EditorGraphicsView::setSnapFrameIndicatorAlpha(double /*alpha*/) {}

double EditorGraphicsView::snapFrameIndicatorAlpha() const {
    return 0.0;
}

void EditorGraphicsView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
}

}  // namespace KYZUVideoEngine::Cutbench
