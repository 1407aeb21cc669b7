#pragma once

#include <vector>

#include "editor/panels/LayerSettingPanel.h"

class QStackedLayout;

namespace KYZUVideoEngine::Cutbench {

class AssetAnimationSettingPanel;
class AssetColorSettingPanel;
class AssetEditSettingPanel;
class AssetEffectSettingPanel;
class AssetFilterSettingPanel;
class AssetMaskSettingPanel;
class AssetSpeedSettingPanel;
class ScrollSettingPanel;

// The setting panel of a media clip: seven icon tabs (edit, filter,
// animation, effect, colour, mask, speed) over a stack of one page each,
// the edit page in front at first. Every page's change is passed on once as
// signal_ValueChangged. The chosen tab also chooses the on-canvas editor of
// the selected media clip: the mask frame on the mask tab (for a clip that
// has a mask), the transform frame on the others while the time pointer is
// inside the clip, none while it is outside. The chosen tab survives
// hiding, showing and another clip. GUI thread only; owned by its Qt
// parent.
class AssetSettingPanel : public LayerSettingPanel {
    Q_OBJECT

public:
    enum Page { EditPage, FilterPage, AnimationPage, EffectPage, ColorPage, MaskPage, SpeedPage, PageCount };

    explicit AssetSettingPanel(QWidget* parent = nullptr);

    // Brings the page of that tab to the front (an index outside the stack
    // leaves the shown page), then chooses the canvas editor.
    void setCurrentPage(int index);
    // The canvas editor for the shown page and the selected media clip;
    // without a selected media clip nothing changes.
    void updateCanvasEditor();
    // Refreshes every page from the selected clip, the hidden ones too.
    void updateParamToModel();

    int currentPage() const;
    ScrollSettingPanel* page(Page index) const;
    AssetEditSettingPanel* editPage() const { return mEditPage; }
    AssetColorSettingPanel* colorPage() const { return mColorPage; }
    AssetEffectSettingPanel* effectPage() const { return mEffectPage; }
    AssetFilterSettingPanel* filterPage() const { return mFilterPage; }
    AssetAnimationSettingPanel* animationPage() const { return mAnimationPage; }
    AssetMaskSettingPanel* maskPage() const { return mMaskPage; }
    AssetSpeedSettingPanel* speedPage() const { return mSpeedPage; }

signals:
    void signal_ValueChangged();

private:
    // The pages in the order they refresh (and are made).
    std::vector<ScrollSettingPanel*> refreshOrder() const;

    QStackedLayout* mPageStack = nullptr;
    AssetEditSettingPanel* mEditPage = nullptr;
    AssetColorSettingPanel* mColorPage = nullptr;
    AssetEffectSettingPanel* mEffectPage = nullptr;
    AssetFilterSettingPanel* mFilterPage = nullptr;
    AssetAnimationSettingPanel* mAnimationPage = nullptr;
    AssetMaskSettingPanel* mMaskPage = nullptr;
    AssetSpeedSettingPanel* mSpeedPage = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
