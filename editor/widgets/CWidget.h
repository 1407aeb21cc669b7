#pragma once

#include <QWidget>

namespace KYZUVideoEngine::Cutbench {

// A plain widget that reports its showing and closing. Owned by its Qt
// parent.
class CWidget : public QWidget {
    Q_OBJECT

public:
    explicit CWidget(QWidget* parent = nullptr);

signals:
    void signal_show();
    void signal_close();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace KYZUVideoEngine::Cutbench
