#pragma once

#include "editor/settings/ColorDialog.h"

namespace KYZUVideoEngine::Cutbench {

// Qt's modal colour dialog, opened on white every time, without parent,
// title or options. GUI thread only.
class SystemColorDialog : public ColorDialog {
public:
    QColor chooseColor() override;
};

}  // namespace KYZUVideoEngine::Cutbench
