#pragma once

#include <QString>

namespace KYEdit {
class KYZUEditManager;
}

namespace kytest {

// Everything an editor page or canvas can set on the engine's tracks, as
// one text (tracks in uuid order: times, transform, flips, opacity, the
// sound, the mask, text attributes and bubble, and every effect with its
// times and values), so that a test can tell "nothing was written" by
// comparing it before and after. Empty without an engine. Call it on the
// editing thread.
QString engineState(KYEdit::KYZUEditManager* manager);

}  // namespace kytest
