#pragma once

#include "editor/widgets/ListWidget.h"

namespace KYZUVideoEngine::Cutbench {

// The transition library's tiles, 67 x 120 pictures, dragged onto a
// media clip's end. GUI thread.
class TransitionList : public ListWidget {
    Q_OBJECT

public:
    explicit TransitionList(QWidget* parent = nullptr);
    ~TransitionList() override;
};

}  // namespace KYZUVideoEngine::Cutbench
