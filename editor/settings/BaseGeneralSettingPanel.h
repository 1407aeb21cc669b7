#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class GeneralSettingPanelGroup;

// A widget with a content column (margin 14) of groups of slider rows.
// GUI thread only; owned by its Qt parent.
class BaseGeneralSettingPanel : public QWidget {
    Q_OBJECT

public:
    // derivedPlacesContent false: the content column is the widget's
    // layout; true: a derived class places it.
    explicit BaseGeneralSettingPanel(QWidget* parent = nullptr, bool derivedPlacesContent = false);

    // Appends a group headed by the title, with the companion (may be null)
    // right of it.
    GeneralSettingPanelGroup* addGroup(const QString& title, QWidget* companion = nullptr);
    QVBoxLayout* contentLayout() const { return mContentLayout; }

protected:
    QVBoxLayout* mContentLayout = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
