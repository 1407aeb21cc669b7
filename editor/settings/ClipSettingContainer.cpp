/*
 * Turns a list of tabs into the base panel's tab bar and keeps a stack of pages under it. A
 * subclass names its tabs in the constructor call and then hands over its pages once through
 * addPages. From there the tab bar's index selects the page directly, so tabs and pages are
 * matched by position alone.
 */
#include "editor/settings/ClipSettingContainer.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "editor/settings/ScrollSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

struct TabLook {
    const char* title;
    const char* icon;
    const char* activeIcon;
};

// The change tabs show the library's effect and filter pictures.
TabLook lookOf(ClipSettingContainer::Tab tab) {
    switch (tab) {
        case ClipSettingContainer::Tab::Edit:
            return {"编辑", ":topIcons/topIcons/edit.png", ":topIcons/topIcons/edit_active.png"};
        case ClipSettingContainer::Tab::ChangeEffect:
            return {"更换特效", ":eachGroup/eachGroup/effect.png", ":eachGroup/eachGroup/effect_active.png"};
        case ClipSettingContainer::Tab::ChangeFilter:
            return {"更换滤镜", ":eachGroup/eachGroup/filter.png", ":eachGroup/eachGroup/filter_active.png"};
        case ClipSettingContainer::Tab::Animation:
            return {"动画", ":topIcons/topIcons/animation.png", ":topIcons/topIcons/animation_active.png"};
        case ClipSettingContainer::Tab::Bubble:
            return {"气泡", ":topIcons/topIcons/bubble.png", ":topIcons/topIcons/bubble_active.png"};
    }
    // Reached only by a value outside the enum; without it the function would run off its end with
    // no result.
    return {"", "", ""};
}

// The pointer to member picks the field, so one loop builds the titles, the icons and the active
// icons, all in the order of the tabs.
QStringList tabTexts(std::initializer_list<ClipSettingContainer::Tab> tabs, const char* TabLook::*text) {
    QStringList texts;
    for (ClipSettingContainer::Tab tab : tabs) texts << QString::fromUtf8(lookOf(tab).*text);
    return texts;
}

}  // namespace

ClipSettingContainer::ClipSettingContainer(std::initializer_list<Tab> tabs, QWidget* parent)
    : LayerSettingPanel(tabTexts(tabs, &TabLook::title), tabTexts(tabs, &TabLook::icon),
                        tabTexts(tabs, &TabLook::activeIcon), parent) {
    // The stack joins the main layout before any page is added, so addWidget can give each page
    // this container as its parent.
    mStack = new QStackedLayout;
    mMainLayout->addLayout(mStack, 0);
    connect(this, &LayerSettingPanel::signal_optionChanged, this, &ClipSettingContainer::setCurrentPage);
}

// Page i answers to tab i, so the list must have the order of the constructor's tabs. mPages keeps
// the typed pointers that updateParamToModel needs, as the stack returns plain widgets.
void ClipSettingContainer::addPages(const std::vector<ScrollSettingPanel*>& pages) {
    for (ScrollSettingPanel* page : pages) {
        mStack->addWidget(page);
        mPages.push_back(page);
    }
    mStack->setCurrentIndex(0);
    for (ScrollSettingPanel* page : pages) {
        connect(page, &ScrollSettingPanel::signal_ValueChangged, this,
                &ClipSettingContainer::signal_ValueChangged);
    }
}

// The check also covers a tab chosen while the stack is still empty: count is 0 and nothing
// happens.
void ClipSettingContainer::setCurrentPage(int index) {
    if (index >= 0 && index < mStack->count()) mStack->setCurrentIndex(index);
}

int ClipSettingContainer::currentPage() const {
    return mStack->currentIndex();
}

void ClipSettingContainer::updateParamToModel() {
    for (ScrollSettingPanel* page : mPages) page->updateParamToModel();
}

}  // namespace KYZUVideoEngine::Cutbench
