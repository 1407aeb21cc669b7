#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

// A frame count as the lists keep one: within [0, INT_MAX], and 0 for what
// is no number (a damaged file's duration, say).
int clampedFrameCount(double frames);

// The length of a text-bubble or sticker package at the project's rate:
// its config.json's whole "duration" in frames at its whole "fps",
// recounted in single precision. 0 when the file does not read, a key is
// missing or not a whole number, or the package's rate is not positive.
int packageFrames(const QString& folder, int fps);

}  // namespace KYZUVideoEngine::Cutbench
