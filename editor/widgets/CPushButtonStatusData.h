#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

// One look of a CPushButton. An empty style sheet leaves the button's style
// sheet alone, an empty text its caption.
struct CPushButtonStatusData {
    QString styleSheet;
    QString text;
};

}  // namespace KYZUVideoEngine::Cutbench
