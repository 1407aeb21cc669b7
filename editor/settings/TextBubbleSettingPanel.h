#pragma once

#include "editor/settings/ScrollSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class TextList;

// The bubble page of a text clip: "默认文字" first, which removes the
// clip's bubble, then the library's bubbles; a row gives the clip that
// bubble. GUI thread only.
class TextBubbleSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit TextBubbleSettingPanel(QWidget* parent = nullptr);
    ~TextBubbleSettingPanel() override;

    // Shows nothing of the clip: the list keeps its rows and selection.
    void updateParamToModel() override;

    TextList* bubbleList() const { return mBubbleList; }

private:
    TextList* mBubbleList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
