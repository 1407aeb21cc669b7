#pragma once

#include <QWidget>

namespace KYZUVideoEngine::Cutbench {

class CStackedLayout;
class MainWidget;

// The editor's one top-level window: it registers itself with the project
// model (the model's first use) and shows the main widget.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWidget* mainWidget() const;

private:
    CStackedLayout* mLayout = nullptr;
    MainWidget* mMainWidget = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
