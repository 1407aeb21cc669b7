#pragma once

#include <QWidget>

class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class EditorGraphicsView;
class GLVideoPlayer;

// The preview picture: it creates the preview player (registering it with
// the project model) and the canvas view, stacks the canvas over the picture
// and keeps both at the project's aspect ratio within the widget.
class BaseViewerWidget : public QWidget {
    Q_OBJECT

public:
    explicit BaseViewerWidget(QWidget* parent = nullptr);
    // Takes its player back from the project model.
    ~BaseViewerWidget() override;

    EditorGraphicsView* editorView() const;
    GLVideoPlayer* videoPlayer() const;
    // Player and canvas at the project size fitted into the widget, 10
    // pixels kept free below; nothing while either size is empty.
    void fitToProjectSize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* mMainLayout = nullptr;
    EditorGraphicsView* mOverlay = nullptr;
    GLVideoPlayer* mPlayer = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
