/*
 * Lets whole layouts act as pages by keeping a map from each layout to the widget wrapped around
 * it.
 */
#include "editor/widgets/CStackedLayout.h"

#include <QWidget>

namespace KYZUVideoEngine::Cutbench {

CStackedLayout::CStackedLayout(QWidget* parent) : QStackedLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

void CStackedLayout::addLayoutPage(QLayout* layout) {
    auto* page = new QWidget();
    page->setLayout(layout);
    mPages.emplace(layout, page);
    // Adding the page also makes it a child of the widget this layout is installed on.
    addWidget(page);
}

QLayout* CStackedLayout::currentLayout() const {
    // The map is keyed by layout, so finding one by its page takes a walk through the entries.
    for (const auto& [layout, page] : mPages) {
        if (page == currentWidget()) return layout;
    }
    return nullptr;
}

QWidget* CStackedLayout::widgetForLayout(QLayout* layout) const {
    const auto found = mPages.find(layout);
    // Null for an unknown layout is what turns switching to it or removing it into a no-op.
    return found == mPages.end() ? nullptr : found->second;
}

void CStackedLayout::setCurrentLayout(QLayout* layout) {
    if (QWidget* page = widgetForLayout(layout)) setCurrentWidget(page);
}

void CStackedLayout::removeLayoutPage(QLayout* layout) {
    if (QWidget* page = widgetForLayout(layout)) {
        removeWidget(page);
        mPages.erase(layout);
    }
}

}  // namespace KYZUVideoEngine::Cutbench
