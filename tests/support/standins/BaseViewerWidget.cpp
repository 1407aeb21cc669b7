// Test stand-in of the viewer: a plain widget holding the canvas view
// stand-in. It makes no preview player; a test that needs one makes the
// player stand-in and registers it with the project model. The drag
// sources and drops issue deletes this file when it builds the class.
#include "editor/view/BaseViewerWidget.h"

#include <QVBoxLayout>

#include "editor/view/EditorGraphicsView.h"

namespace KYZUVideoEngine::Cutbench {

BaseViewerWidget::BaseViewerWidget(QWidget* parent) : QWidget(parent) {
    mMainLayout = new QVBoxLayout(this);
    mMainLayout->setContentsMargins(0, 0, 0, 0);
    mOverlay = new EditorGraphicsView(this);
    mMainLayout->addWidget(mOverlay);
}

EditorGraphicsView* BaseViewerWidget::editorView() const {
    return mOverlay;
}

GLVideoPlayer* BaseViewerWidget::videoPlayer() const {
    return mPlayer;
}

void BaseViewerWidget::fitToProjectSize() {}

void BaseViewerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

}  // namespace KYZUVideoEngine::Cutbench
