#pragma once

namespace KYZUVideoEngine::Cutbench {

class AssetTrackItemModel;

// What the speed pages share around a write. The selected clip counts only
// when it is a media clip with a media clip's model; pages look it up at
// each write and keep no pointer to it. GUI thread.
AssetTrackItemModel* selectedMediaClip();
// The selected clip's bar (of whatever kind) takes its model's start,
// length and source length again; nothing without a selected clip.
void relayoutSelectedClip();
// Ends a speed or curve write: the bar is laid out again, then the paused
// preview draws the current frame at the new speed (the pages emit no
// signal_ValueChangged, so their owner does not redraw for them).
void finishSpeedWrite();

}  // namespace KYZUVideoEngine::Cutbench
