#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The editor's one style of time text, used by the library tiles' duration
// badges, the preview's time label, the timeline ruler and the recorder's
// clock: hours:minutes:seconds with two digits a field ("00:00:59",
// "01:02:03", "100:00:00"), optionally followed by a two-digit frame field
// (":09"). Any thread.

// Whole seconds; zero or less is "00:00:00". Without pad the leading zero
// fields are left out ("59", "02:03"); from one hour on pad changes nothing.
QString formatTime(int seconds, bool pad);

// A frame number at rate frames a second: the whole seconds as formatTime
// gives them and, with withFrames, ":" and the frame within its second. A
// rate of 0 shows no time ("00:00:00") without frames and counts one frame a
// second with them.
QString formatFrameTime(int frame, int rate, bool pad, bool withFrames);

}  // namespace KYZUVideoEngine::Cutbench
