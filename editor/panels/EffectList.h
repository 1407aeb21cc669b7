#pragma once

#include "editor/widgets/ListWidget.h"

namespace KYZUVideoEngine::Cutbench {

// The effect library's tiles, 67 x 120 pictures, dragged onto the
// timeline as effect clips. GUI thread.
class EffectList : public ListWidget {
    Q_OBJECT

public:
    explicit EffectList(QWidget* parent = nullptr);
    ~EffectList() override;
};

}  // namespace KYZUVideoEngine::Cutbench
