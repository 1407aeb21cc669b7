/*
 * Configures a list widget whose items can be dragged and measure 67 x 120.
 */
#include "editor/panels/EffectList.h"

namespace KYZUVideoEngine::Cutbench {

EffectList::EffectList(QWidget* parent) : ListWidget(parent) {
    setItemDragEnabled(true);
    setItemSize(QSize(67, 120));
}

EffectList::~EffectList() = default;

}  // namespace KYZUVideoEngine::Cutbench
