#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The local date and time as "yyyy-MM-dd-hh-mm-ss" (2021-03-03-14-05-09),
// from the editor's clock: exported movies and recordings are named by it.
QString currentDateTimeText();
// Milliseconds since 1970-01-01 UTC, from the same clock.
qint64 currentMSecsSinceEpoch();

}  // namespace KYZUVideoEngine::Cutbench
