#pragma once

#include "editor/panels/LayerSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class StickerList;

// The sticker library: one tab and its list, the "add" tile for sticker
// packages and the sixteen sticker presets. GUI thread; owned by its Qt
// parent.
class StickerPanel : public LayerSettingPanel {
public:
    explicit StickerPanel(QWidget* parent = nullptr);
    ~StickerPanel() override;

    StickerList* list() const { return mList; }

private:
    StickerList* mList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
