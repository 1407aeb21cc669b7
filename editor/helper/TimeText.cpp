#include "editor/helper/TimeText.h"

#include <limits>

namespace KYZUVideoEngine::Cutbench {

namespace {

QString twoDigits(int value) {
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// Seconds of a frame count, truncated toward zero in single precision as the
// ruler and the tiles have always counted; a value past the int range (a
// huge frame number at rate 1) is held at its end.
int wholeSeconds(int frame, int rate) {
    const float seconds = static_cast<float>(frame) / static_cast<float>(rate);
    if (seconds >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (seconds <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

}  // namespace

QString formatTime(int seconds, bool pad) {
    if (seconds <= 0) return pad ? QStringLiteral("00:00:00") : QStringLiteral("00");
    const int hours = seconds / 3600;
    const int minutes = (seconds - hours * 3600) / 60;
    const int secs = (seconds - hours * 3600 - minutes * 60) % 60;
    if (hours >= 1) {
        return QStringLiteral("%1:%2:%3").arg(twoDigits(hours), twoDigits(minutes), twoDigits(secs));
    }
    if (minutes >= 1) {
        const QString text = QStringLiteral("%1:%2").arg(twoDigits(minutes), twoDigits(secs));
        return pad ? QStringLiteral("00:") + text : text;
    }
    return pad ? QStringLiteral("00:00:") + twoDigits(secs) : twoDigits(secs);
}

QString formatFrameTime(int frame, int rate, bool pad, bool withFrames) {
    if (!withFrames) return formatTime(rate == 0 ? 0 : wholeSeconds(frame, rate), pad);
    if (rate == 0) rate = 1;
    const int frames = frame % rate;
    const QString field = frames >= 10 ? QString::number(frames) : QStringLiteral("0%1").arg(frames);
    return formatTime(wholeSeconds(frame, rate), pad) + QStringLiteral(":") + field;
}

}  // namespace KYZUVideoEngine::Cutbench
