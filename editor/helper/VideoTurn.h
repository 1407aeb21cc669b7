#pragma once

#include <QImage>

struct AVStream;

namespace KYZUVideoEngine::Cutbench {

// The turn a video file asks its players to show its pictures with, read as
// the engine reads it: the stream's "rotate" tag when it names an angle,
// else its display matrix, in degrees clockwise, and then taken into one
// turn and to whole quarter turns (46 to 135 degrees is one, 136 to 225
// two, 226 to 315 three, anything else none).
int videoQuarterTurns(const AVStream* stream);
// The quarter turns of a clockwise angle in degrees, by the rule above.
int quarterTurnsOf(double degrees);

// The picture turned clockwise by the quarter turns, as the preview shows
// the video; the picture itself for none.
QImage turnedPicture(const QImage& picture, int quarterTurns);

}  // namespace KYZUVideoEngine::Cutbench
