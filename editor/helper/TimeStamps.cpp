#include "editor/helper/TimeStamps.h"

#include "editor/helper/Clock.h"

namespace KYZUVideoEngine::Cutbench {

QString currentDateTimeText() {
    return Clock::current().now().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
}

qint64 currentMSecsSinceEpoch() {
    return Clock::current().now().toMSecsSinceEpoch();
}

}  // namespace KYZUVideoEngine::Cutbench
