#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace KYZUVideoEngine::Cutbench {

class CLabel;
class CPushButton;
class FolderDialog;

// The bar across the top of the main window: the logo, a tutorial button
// and the export command, which asks for a folder, names the movie after
// the current time and hands it to the preview player.
class TopBarWidget : public QWidget {
    Q_OBJECT

public:
    explicit TopBarWidget(QWidget* parent = nullptr);

    // The export command, run when the export label is clicked: the chosen
    // folder + "/" + the local time as yyyy-MM-dd-hh-mm-ss + ".mp4".
    void exportEvent();
    // Where the export command asks for its folder (not owned); null
    // restores the modal folder dialog.
    void setFolderDialog(FolderDialog* dialog);

private:
    QHBoxLayout* mLayout = nullptr;
    QLabel* mLogo = nullptr;
    CPushButton* mTutorialButton = nullptr;
    CLabel* mExportLabel = nullptr;
    FolderDialog* mFolderDialog = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
