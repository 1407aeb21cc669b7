#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

class ItemModel;

// The main window as the project model drives it through
// ProjectModel::mainWindow(): the canvas editor over the preview, the pages
// of the resource column and the tool bar's buttons. Each call does nothing
// while the part it reaches is not there. The main window implements it;
// the model never sees the window's classes. Nobody deletes a window
// through this interface. GUI thread only.
class ProjectWindow {
public:
    // The canvas shows no editor, the transform frame or the mask frame of
    // the clip's model (not null), or reloads the editor it shows.
    virtual void clearCanvasEditor() = 0;
    virtual void showTransformEditor(ItemModel* model) = 0;
    virtual void showMaskEditor(ItemModel* model) = 0;
    virtual void refreshCanvasEditor() = 0;
    // The resource column's page by index, or the page it shows refreshed.
    virtual void showSettingPanel(int index) = 0;
    virtual void refreshSettingPanel() = 0;
    // Ids 1 delete, 2 split, 3 copy, 4 add key frame, 5 freeze frame.
    virtual void setToolButtonEnabled(int id, bool enabled) = 0;
    // The button's tool tip says what it acts on now.
    virtual void setToolButtonTip(int id, const QString& tip) = 0;

protected:
    ~ProjectWindow() = default;
};

}  // namespace KYZUVideoEngine::Cutbench
