/*
 * Hosts the on-canvas editor: it owns the controller item, creates the editor object for the
 * current mode and keeps the matrix that fits the project into the view. An edit travels from the
 * controller's signal through refreshEditor, which reads the clip back, to the project model's
 * current frame and settings panel. Mode, editor object and the controller's place in the scene
 * change together in the show and clear methods. The matrix is computed on resize only.
 */
#include "editor/canvas/EditorGraphicsView.h"

#include <algorithm>

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QPen>
#include <QPropertyAnimation>
#include <QResizeEvent>

#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorMaskObject.h"
#include "editor/canvas/EditorTransformObject.h"
#include "editor/helper/TransformMatrix.h"
#include "editor/model/ProjectModel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kFlashWidth = 10;
constexpr int kFlashMs = 600;

}  // namespace

EditorGraphicsView::EditorGraphicsView(QWidget* parent) : QGraphicsView(parent) {
    mController = new EditorControllerObject(this, nullptr);
    setRenderHint(QPainter::Antialiasing);
    // With no anchor, top left alignment and a scene rectangle the size of the view, scene
    // coordinates equal view pixels, as the controller assumes.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mScene = new QGraphicsScene(this);
    setScene(mScene);
    setStyleSheet(QStringLiteral("background: transparent"));
    // Laid exactly over the preview: no frame, so that the view's size is
    // the size of the area the canvas maps onto.
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCacheMode(QGraphicsView::CacheBackground);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    connect(mController, &EditorControllerObject::signal_valueChanged, this, [this] {
        emit controllerObjectChanged();
        refreshEditor();
        ProjectModel::instance()->refreshCurrentFrame();
        ProjectModel::instance()->refreshSettingPanel();
    });
}

EditorGraphicsView::~EditorGraphicsView() {
    // The controller is the scene's only while an editor shows.
    if (mController->scene()) mScene->removeItem(mController);
    delete mController;
    // The editor shown goes with the view; one cleared before is on its
    // way out through the event loop.
    delete mEditorObject;
}

void EditorGraphicsView::showTransformEditor(ItemModel* model) {
    clearEditorObject();
    mEditorObject = new EditorTransformObject(model);
    sceneSelectionChanged();
    // Set after clearEditorObject, which resets the mode to 0 when an editor was showing.
    mEditMode = 1;
}

void EditorGraphicsView::showMaskEditor(ItemModel* model) {
    clearEditorObject();
    mEditorObject = new EditorMaskObject(model);
    sceneSelectionChanged();
    mEditMode = 2;
}

void EditorGraphicsView::clearEditorObject() {
    if (!mEditorObject) return;
    // Deferred, so a call still running inside the old editor object can finish.
    mEditorObject->deleteLater();
    mEditorObject = nullptr;
    sceneSelectionChanged();
    mEditMode = 0;
}

void EditorGraphicsView::refreshEditor() {
    if (!mEditorObject) return;
    mEditorObject->reload();
    // The reload alone does not reach the controller, which keeps its own copy of the rectangle
    // and colour.
    mController->setEditorObject(mEditorObject);
    update();
}

void EditorGraphicsView::sceneSelectionChanged() {
    if (mEditorObject) {
        mController->setEditorObject(mEditorObject);
        if (!mController->scene()) mScene->addItem(mController);
    } else if (mController->scene()) {
        // Taken out of the scene first: without an editor object its bounding rectangle becomes
        // empty, which must not happen unannounced while the scene tracks the item.
        mScene->removeItem(mController);
        mController->setEditorObject(nullptr);
    }
    mScene->update();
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

// Makes a new editor object for the same clip. Clip and mode are read first, since the show
// methods start by clearing both.
void EditorGraphicsView::rebuildEditor() {
    if (mEditMode == 0 || !mEditorObject) return;
    ItemModel* model = mEditorObject->model();
    const int mode = mEditMode;
    if (mode == 1) {
        showTransformEditor(model);
    } else {
        showMaskEditor(model);
    }
}

// QGraphicsScene::clear deletes the items in it, so the controller is taken out and the pointer to
// the flash border dropped beforehand. The editor object and mode stay, which lets rebuildEditor
// bring the frame back.
void EditorGraphicsView::clearScene() {
    if (mController->scene()) {
        mScene->removeItem(mController);
        mController->setEditorObject(nullptr);
    }
    if (mSnapFrameItem && mSnapFrameItem->scene() == mScene) mSnapFrameItem = nullptr;
    mScene->clear();
}

void EditorGraphicsView::showSnapFrameIndicator() {
    if (mSnapFrameAnimation && mSnapFrameAnimation->state() == QAbstractAnimation::Running) return;
    if (!mSnapFrameItem) {
        mSnapFrameItem = new QGraphicsPathItem();
        mSnapFrameItem->setPen(QPen(QColor::fromRgbF(1, 0, 0, 0), kFlashWidth));
    }
    if (!mSnapFrameAnimation) {
        // The string must match the declared property, which the animation looks up by name.
        mSnapFrameAnimation = new QPropertyAnimation(this, "snapFrameIndicatorAlpha", this);
        mSnapFrameAnimation->setKeyValueAt(0, 0.0);
        // Full red after 0.2 * 600 = 120 ms, then 480 ms of fading.
        mSnapFrameAnimation->setKeyValueAt(0.2, 1.0);
        mSnapFrameAnimation->setKeyValueAt(1, 0.0);
        mSnapFrameAnimation->setDuration(kFlashMs);
        mSnapFrameAnimation->setLoopCount(1);
        connect(mSnapFrameAnimation, &QPropertyAnimation::finished, this,
                &EditorGraphicsView::snapFrameAnimationFinished);
    }
    QPainterPath border;
    // Inset by half the pen width of 10, so the stroke covers the outer 10 pixels of the view.
    border.addRect(5, 5, width() - 10, height() - 10);
    mSnapFrameItem->setPath(border);
    if (!mSnapFrameItem->scene()) mScene->addItem(mSnapFrameItem);
    mSnapFrameAnimation->start(QAbstractAnimation::KeepWhenStopped);
}

void EditorGraphicsView::snapFrameAnimationFinished() {
    if (mSnapFrameItem && mSnapFrameItem->scene()) mScene->removeItem(mSnapFrameItem);
}

void EditorGraphicsView::setSnapFrameIndicatorAlpha(double alpha) {
    if (!mSnapFrameItem) return;
    QPen pen(QColor::fromRgbF(1, 0, 0, alpha));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidth(kFlashWidth);
    mSnapFrameItem->setPen(pen);
}

double EditorGraphicsView::snapFrameIndicatorAlpha() const {
    return mSnapFrameItem ? mSnapFrameItem->pen().color().alphaF() : 0.0;
}

void EditorGraphicsView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    mScene->setSceneRect(0, 0, w, h);
    ProjectModel* model = ProjectModel::instance();
    const float editWidth = static_cast<float>(model->editWidth());
    const float editHeight = static_cast<float>(model->editHeight());
    // A project of no size has no mapping to fit.
    if (editWidth <= 0 || editHeight <= 0) return;
    // The smaller ratio fits the whole project: 1920 x 1080 in a 960 x 600 view gives min(0.5,
    // 0.56) = 0.5, a 960 x 540 area centred with 30 pixels free above and below.
    const float s = std::min(static_cast<float>(w) / editWidth, static_cast<float>(h) / editHeight);
    mCanvasMatrix = makeTransformMatrix(QPointF(editWidth * 0.5, editHeight * 0.5), QPointF(w * 0.5, h * 0.5),
                                        QPointF(s, s), 0);
    // The controller works on its own copy and would keep mapping with the old matrix.
    mController->updateViewMatrix();
}

}  // namespace KYZUVideoEngine::Cutbench
