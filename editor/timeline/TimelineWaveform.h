#pragma once

#include <QPixmap>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// An audio file's waveform as the timeline shows it: 35 pixels high and as
// wide as the file's duration at the timeline's zoom level (at most 32767
// pixels; the timeline stretches it beyond), drawn by the waveform view and
// kept in the image cache once per zoom level. Null for a file without
// sound, and while the timeline has no ruler (a width of 0). GUI thread.
QPixmap timelineWaveform(const QString& path);

}  // namespace KYZUVideoEngine::Cutbench
