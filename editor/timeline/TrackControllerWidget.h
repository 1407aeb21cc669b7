#pragma once

#include <QWidget>

class QHBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class TrackGraphicsView;
class TrackSettingListWidget;
class TrackTimeLineView;

// The timeline panel: the track header column beside the ruler above the
// tracks view. It registers the header column with the project model, keeps
// the three scrolled and pointed together and seeks the project on every
// user move of the time pointer. GUI thread only.
class TrackControllerWidget : public QWidget {
    Q_OBJECT

public:
    explicit TrackControllerWidget(QWidget* parent = nullptr);

    // The user moved the time pointer or the ruler marker to scene x.
    void onTimePointerMoved(int x);
    // The zoom level changed: the clips are laid out again.
    void onScaleChanged(int value);
    // The ruler view, which the main widget wires to the tool bar's zoom.
    TrackTimeLineView* rulerView() const;
    TrackGraphicsView* tracksView() const;
    TrackSettingListWidget* headerList() const;

private:
    QHBoxLayout* mLayout = nullptr;
    TrackSettingListWidget* mHeaderList = nullptr;
    TrackGraphicsView* mTracksView = nullptr;
    TrackTimeLineView* mRulerView = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
