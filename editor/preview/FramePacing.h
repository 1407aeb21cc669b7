#pragma once

namespace KYZUVideoEngine::Cutbench {

// Which frame a play tick draws, given the frame on screen (shown; -1 when
// none counts, after a seek) and where playback stands (position, in
// frames): the frame after the one shown while it lies less than a frame
// behind the position and at most three quarters of a frame ahead, so that
// a machine that keeps up draws every frame; once that frame is a whole
// frame or more behind, the frame at the position, the ones between
// skipped, so that a late frame never slows playback down; none (-1) while
// it would come earlier: the picture waits for the sound.
int paceFrame(int shown, double position);

}  // namespace KYZUVideoEngine::Cutbench
