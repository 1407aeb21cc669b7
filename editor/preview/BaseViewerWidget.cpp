#include "editor/preview/BaseViewerWidget.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "editor/canvas/EditorGraphicsView.h"
#include "editor/helper/Geometry.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QSize kFirstPlayerSize(400, 300);
// Room kept under the picture.
constexpr int kBottomRoom = 10;

// A page of the stack holding the widget centred.
QWidget* centredPage(QWidget* content) {
    auto* page = new QWidget();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 1, Qt::AlignCenter);
    return page;
}

}  // namespace

// The layout is the widget's from the start, so that every page is its
// child before the stack shows them all: a page shown on its own would be a
// window of its own, and the player's GL set up there would be set up again
// once the page moves into the viewer.
BaseViewerWidget::BaseViewerWidget(QWidget* parent) : QWidget(parent) {
    mMainLayout = new QVBoxLayout(this);
    mMainLayout->setContentsMargins(0, 0, 0, 0);

    mPlayer = new GLVideoPlayer();
    ProjectModel::instance()->setPlayer(mPlayer);
    mPlayer->setFixedSize(kFirstPlayerSize);
    mPlayer->reset();

    auto* stack = new QStackedLayout();
    mMainLayout->addLayout(stack, 1);
    mOverlay = new EditorGraphicsView(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(centredPage(mOverlay));
    stack->addWidget(centredPage(mPlayer));
    // The canvas page, the current one, lies over the picture.
    stack->setStackingMode(QStackedLayout::StackAll);
}

// The player belongs to the project model until the viewer goes.
BaseViewerWidget::~BaseViewerWidget() {
    ProjectModel* project = ProjectModel::instance();
    if (project->player() == mPlayer) project->setPlayer(nullptr);
}

EditorGraphicsView* BaseViewerWidget::editorView() const {
    return mOverlay;
}

GLVideoPlayer* BaseViewerWidget::videoPlayer() const {
    return mPlayer;
}

// A box with no room or a project without a size would make the scale
// infinite or negative: the sizes stay as they are then.
void BaseViewerWidget::fitToProjectSize() {
    const ProjectModel* project = ProjectModel::instance();
    const QSize size(project->editWidth(), project->editHeight());
    const QSize box(width(), height() - kBottomRoom);
    if (size.width() <= 0 || size.height() <= 0 || box.width() <= 0 || box.height() <= 0) return;
    const float s = fitScale(size, box);
    const QSize fitted(static_cast<int>(static_cast<float>(size.width()) * s),
                       static_cast<int>(static_cast<float>(size.height()) * s));
    mPlayer->setFixedSize(fitted);
    mOverlay->setFixedSize(fitted);
}

void BaseViewerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToProjectSize();
}

}  // namespace KYZUVideoEngine::Cutbench
