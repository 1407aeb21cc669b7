#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

// Why the engine cannot read a file as the material of a clip of the kind
// (TrackContentMedia: a video or still; TrackContentAudio: a sound): a
// short text for the user, which names the cause (no such file, an empty
// file, FFmpeg's own error, no picture or no sound in it). Empty when the
// engine reads it, and for other kinds, whose material is no file.
// The engine decides; the text says why. GUI thread (it probes the file).
QString mediaReadProblem(const QString& path, int kind);

}  // namespace KYZUVideoEngine::Cutbench
