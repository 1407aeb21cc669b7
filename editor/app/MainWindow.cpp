/*
 * Hosts the main widget and passes the project model's requests down to the parts inside it. Each
 * request looks its target up afresh and is dropped when a part on the way is absent, so the model
 * may call at any stage of construction. The window decides something itself only on closing,
 * where a running export holds it open until the user agrees to stop.
 */
#include "editor/app/MainWindow.h"

#include <QCloseEvent>
#include <QMessageBox>

#include "editor/app/CenterBarWidget.h"
#include "editor/app/MainWidget.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectPreview.h"
#include "editor/preview/BaseViewerWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/widgets/CStackedLayout.h"

namespace KYZUVideoEngine::Cutbench {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Registered before the main widget is built, so the model already has its window while the
    // parts are constructed. Until then mMainWidget is null and the lookups below return null.
    ProjectModel::instance()->setMainWindow(this);
    mLayout = new CStackedLayout(this);
    mMainWidget = new MainWidget();
    mLayout->addWidget(mMainWidget);
    mLayout->setCurrentWidget(mMainWidget);
}

// The model outlives the window; it must not reach the parts once they go.
MainWindow::~MainWindow() {
    ProjectModel* model = ProjectModel::instance();
    // Clears only its own registration; if another window has registered since, that one stays.
    if (model->mainWindow() == this) model->setMainWindow(nullptr);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    ProjectPreview* player = ProjectModel::instance()->player();
    // Without a player there can be no export to lose, so the window closes unasked.
    if (!player || !player->isExporting()) {
        QWidget::closeEvent(event);
        return;
    }
    // The question runs its own event loop, so the export can go on behind it. No is the default
    // button, so pressing Enter keeps exporting.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QString::fromUtf8("正在导出"), QString::fromUtf8("视频正在导出，是否停止导出并退出？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        // An accepted close event would let Qt hide the window; ignoring it keeps the window open.
        event->ignore();
        return;
    }
    // The export may have ended while the question stood.
    player->cancelExport();
    event->accept();
}

MainWidget* MainWindow::mainWidget() const {
    return mMainWidget;
}

// A missing link anywhere in the chain gives null, and the four canvas requests below then do
// nothing.
EditorGraphicsView* MainWindow::canvasView() const {
    DualVideoViewerWidget* preview = mMainWidget ? mMainWidget->previewPanel() : nullptr;
    BaseViewerWidget* viewer = preview ? preview->viewerWidget() : nullptr;
    return viewer ? viewer->editorView() : nullptr;
}

EachGroupWidget* MainWindow::settingColumn() const {
    return mMainWidget ? mMainWidget->resourceColumn() : nullptr;
}

CenterBarWidget* MainWindow::toolBar() const {
    return mMainWidget ? mMainWidget->toolBar() : nullptr;
}

void MainWindow::clearCanvasEditor() {
    if (EditorGraphicsView* view = canvasView()) view->clearEditorObject();
}

void MainWindow::showTransformEditor(ItemModel* model) {
    if (EditorGraphicsView* view = canvasView()) view->showTransformEditor(model);
}

void MainWindow::showMaskEditor(ItemModel* model) {
    if (EditorGraphicsView* view = canvasView()) view->showMaskEditor(model);
}

void MainWindow::refreshCanvasEditor() {
    if (EditorGraphicsView* view = canvasView()) view->refreshEditor();
}

void MainWindow::showSettingPanel(int index) {
    if (EachGroupWidget* column = settingColumn()) column->setCurrentPanel(index);
}

void MainWindow::refreshSettingPanel() {
    if (EachGroupWidget* column = settingColumn()) column->refreshCurrentPanel();
}

// For example, id 2 with true gives the split button status 1, and its next click splits the
// current clip.
void MainWindow::setToolButtonEnabled(int id, bool enabled) {
    if (CenterBarWidget* bar = toolBar()) bar->setToolButtonEnabled(id, enabled);
}

void MainWindow::setToolButtonTip(int id, const QString& tip) {
    if (CenterBarWidget* bar = toolBar()) bar->setToolButtonTip(id, tip);
}

}  // namespace KYZUVideoEngine::Cutbench
