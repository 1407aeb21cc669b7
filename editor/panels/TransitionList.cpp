/*
 * Sets up a list widget with item dragging on and items of 67 by 120.
 */
#include "editor/panels/TransitionList.h"

namespace KYZUVideoEngine::Cutbench {

TransitionList::TransitionList(QWidget* parent) : ListWidget(parent) {
    setItemDragEnabled(true);
    setItemSize(QSize(67, 120));
}

TransitionList::~TransitionList() = default;

}  // namespace KYZUVideoEngine::Cutbench
