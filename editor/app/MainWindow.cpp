#include "editor/app/MainWindow.h"

#include "editor/app/MainWidget.h"
#include "editor/model/ProjectModel.h"
#include "editor/widgets/CStackedLayout.h"

namespace KYZUVideoEngine::Cutbench {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    ProjectModel::instance()->setMainWindow(this);
    mLayout = new CStackedLayout(this);
    mMainWidget = new MainWidget();
    mLayout->addWidget(mMainWidget);
    mLayout->setCurrentWidget(mMainWidget);
}

// The model outlives the window; it must not reach the parts once they go.
MainWindow::~MainWindow() {
    ProjectModel* model = ProjectModel::instance();
    if (model->mainWindow() == this) model->setMainWindow(nullptr);
}

MainWidget* MainWindow::mainWidget() const {
    return mMainWidget;
}

}  // namespace KYZUVideoEngine::Cutbench
