#pragma once

#include <QSize>

#include "editor/helper/AssetFolders.h"
#include "editor/settings/ScrollSettingPanel.h"

class QStackedLayout;

namespace KYZUVideoEngine::Cutbench {

class CateSelectorWidget;
class ListWidget;

// What the animation pages of media, sticker and text clips share: the
// tabs "入场动画", "出场动画", "循环动画" over three tile lists (entrance,
// exit, loop), each holding the none tile, the add tile and the presets 1
// to 5 below the program's folder. A click hands the tile's folder (empty
// for none) to the selected clip's setter of the list's role and reports
// the change, whether or not the setter changed anything; with no clip of
// the page's kind selected a click does nothing. The page reads nothing
// back: the lists and the tab stay as the user left them. GUI thread only.
class AnimationPresetSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    ~AnimationPresetSettingPanel() override;

    void updateParamToModel() override;
    // Shows the list of the role (0 entrance, 1 exit, 2 loop); any other
    // index leaves the shown list.
    void setCurrentPage(int index);

    // The lists by role, 0 entrance, 1 exit, 2 loop.
    ListWidget* list(int role) const;
    CateSelectorWidget* tabs() const { return mTabs; }

protected:
    // The page's table: the tiles' picture size, the package kind the add
    // tile imports and the library's preset folders of each list.
    struct Presets {
        QSize tileSize;
        int addTileKind;
        AssetFolder entrance;
        AssetFolder exit;
        AssetFolder loop;
    };

    AnimationPresetSettingPanel(const Presets& presets, QWidget* parent);

    // Gives the selected clip of the page's kind the file as its animation
    // of the role (0 entrance, 1 exit, 2 loop); false when no such clip is
    // selected.
    virtual bool setSelectedAnimation(int role, const QString& file) = 0;

    // The setter of the role on a clip model with the three animation
    // setters; false for no model.
    template <class Model>
    static bool setAnimationOf(Model* model, int role, const QString& file) {
        if (!model) return false;
        if (role == 0) {
            model->setEntranceAnimation(file);
        } else if (role == 1) {
            model->setExitAnimation(file);
        } else {
            model->setLoopAnimation(file);
        }
        return true;
    }

private:
    ListWidget* mEntranceList = nullptr;
    ListWidget* mLoopList = nullptr;
    ListWidget* mExitList = nullptr;
    CateSelectorWidget* mTabs = nullptr;
    QStackedLayout* mListStack = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
