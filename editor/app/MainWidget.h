#pragma once

#include <QWidget>

class QSplitter;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class CenterBarWidget;
class DualVideoViewerWidget;
class EachGroupWidget;
class TopBarWidget;
class TrackControllerWidget;

// The editor's layout: a vertical splitter holding the top bar, a
// horizontal splitter with the resource column beside the preview (extra
// width 3 : 7), the timeline tool bar and the timeline (extra height of the
// middle row and the timeline 6 : 3). No part collapses. It wires the
// timeline zoom between the tool bar's slider and the ruler, and starts the
// zoom at level 9. The project model reaches the parts through it.
class MainWidget : public QWidget {
    Q_OBJECT

public:
    explicit MainWidget(QWidget* parent = nullptr);

    TopBarWidget* topBar() const;
    TrackControllerWidget* timelinePanel() const;
    DualVideoViewerWidget* previewPanel() const;
    EachGroupWidget* resourceColumn() const;
    CenterBarWidget* toolBar() const;

private:
    void wireZoom();

    QVBoxLayout* mLayout = nullptr;
    QSplitter* mOuterSplitter = nullptr;
    QSplitter* mInnerSplitter = nullptr;
    TopBarWidget* mTopBar = nullptr;
    TrackControllerWidget* mTimelinePanel = nullptr;
    DualVideoViewerWidget* mPreviewPanel = nullptr;
    EachGroupWidget* mResourceColumn = nullptr;
    CenterBarWidget* mToolBar = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
