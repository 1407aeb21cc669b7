#pragma once

#include <initializer_list>
#include <vector>

#include <QStringList>

#include "editor/panels/LayerSettingPanel.h"

class QStackedLayout;

namespace KYZUVideoEngine::Cutbench {

class ScrollSettingPanel;

// What the setting containers of the sticker, text, audio, filter and
// effect clips share: an icon tab bar over a stack of setting pages, one
// page per tab, the edit page in front at first. Choosing a tab only
// brings its page to the front (no refresh, no canvas editor); every
// page's change is passed on as the container's signal_ValueChangged, once
// per change; updateParamToModel refreshes every page in tab order. The
// container looks at no selection and holds no clip state. GUI thread only.
class ClipSettingContainer : public LayerSettingPanel {
    Q_OBJECT

public:
    // The tabs a container may have, each with its title and icons: "编辑",
    // "更换特效", "更换滤镜", "动画", "气泡".
    enum class Tab { Edit, ChangeEffect, ChangeFilter, Animation, Bubble };

    // An index outside the stack leaves the shown page.
    void setCurrentPage(int index);
    void updateParamToModel();
    int currentPage() const;
    // The pages in tab order, the order they are refreshed in.
    const std::vector<ScrollSettingPanel*>& pages() const { return mPages; }

signals:
    void signal_ValueChangged();

protected:
    ClipSettingContainer(std::initializer_list<Tab> tabs, QWidget* parent);
    // Puts the pages into the stack in tab order (they become the
    // container's children) and routes their changes.
    void addPages(const std::vector<ScrollSettingPanel*>& pages);

private:
    QStackedLayout* mStack = nullptr;
    std::vector<ScrollSettingPanel*> mPages;
};

}  // namespace KYZUVideoEngine::Cutbench
