#pragma once

namespace KYZUVideoEngine::Cutbench {

// The kind of a timeline clip, shared by the timeline, the setting pages,
// the clip models and the library's entries and drags. 6 marks a
// transition: it occurs in library entries and drags only and never becomes
// a clip.
enum TrackContentType : int {
    TrackContentMedia = 1,
    TrackContentAudio = 2,
    TrackContentText = 3,
    TrackContentFilter = 4,
    TrackContentEffect = 5,
    TrackContentTransition = 6,
    TrackContentSticker = 7,
};

}  // namespace KYZUVideoEngine::Cutbench
