#pragma once

#include <QWidget>

#include "editor/model/ProjectWindow.h"

namespace KYZUVideoEngine::Cutbench {

class CStackedLayout;
class CenterBarWidget;
class EachGroupWidget;
class EditorGraphicsView;
class MainWidget;

// The editor's one top-level window: it registers itself with the project
// model (the model's first use) as its ProjectWindow and shows the main
// widget, whose canvas, resource column and tool bar it drives for the
// model.
class MainWindow : public QWidget, public ProjectWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWidget* mainWidget() const;

    void clearCanvasEditor() override;
    void showTransformEditor(ItemModel* model) override;
    void showMaskEditor(ItemModel* model) override;
    void refreshCanvasEditor() override;
    void showSettingPanel(int index) override;
    void refreshSettingPanel() override;
    void setToolButtonEnabled(int id, bool enabled) override;
    void setToolButtonTip(int id, const QString& tip) override;

protected:
    // A close during an export asks whether to stop it and quit: yes stops
    // it (its target as it was) and closes, the program ending once the
    // export has unwound; no keeps exporting and the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    EditorGraphicsView* canvasView() const;
    EachGroupWidget* settingColumn() const;
    CenterBarWidget* toolBar() const;

    CStackedLayout* mLayout = nullptr;
    MainWidget* mMainWidget = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
