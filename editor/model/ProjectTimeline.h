#pragma once

#include <vector>

namespace KYZUVideoEngine::Cutbench {

class ItemModel;
class TrackItemModel;

// The timeline as the project model and the clip models reach it through
// ProjectModel::timeline(): the selected clip, the time pointer, the visual
// clips, the media clips and the covering clips laid over them, and a key
// frame at the pointer. The timeline's content model implements it and registers itself
// when it is made; the model never sees the timeline's classes. Nobody
// deletes a timeline through this interface. GUI thread only.
class ProjectTimeline {
public:
    // The selected clip's kind (a TrackContentType) and model; 0 and null
    // when nothing is selected.
    virtual int currentClipKind() const = 0;
    virtual ItemModel* currentClipModel() const = 0;
    // The selected clip's model for media, text and sticker clips, else null.
    virtual ItemModel* currentVisualModel() const = 0;
    // Whether the time pointer lies in the selected clip, at least margin
    // frames from both of its edges; false with nothing selected.
    virtual bool isTimePointerInCurrentItem(int marginFrames) const = 0;
    // The models of the media rows' clips, row by row from the top.
    virtual std::vector<ItemModel*> mediaClipModels() const = 0;
    // The models of every media, text and sticker clip, in no set order.
    virtual std::vector<TrackItemModel*> visualClipModels() const = 0;
    // The filter and effect clips that overlap the media clip lay their
    // effects on it again, or take them off.
    virtual void applyCoveringClipsTo(ItemModel* mediaClip) = 0;
    virtual void removeCoveringClipsFrom(ItemModel* mediaClip) = 0;
    // A key frame for the selected clip at the time pointer: its time in
    // milliseconds, or -1 when none was added.
    virtual int addKeyFrameAtCurrentTime() = 0;
    // Whether a key frame's marker is the current one: the deletes then
    // take that key frame, not the clip.
    virtual bool hasCurrentKeyFrame() const = 0;
    // What a clip shows changed in its model (a text clip's words): its bar
    // is drawn again. Nothing for a clip the timeline does not hold.
    virtual void clipContentChanged(ItemModel* clip) = 0;
    // A clip's own part (its transition left out), which ended at formerEnd
    // seconds, may end later now (a slower speed or curve): when it grew,
    // the clips after it on its row move later by what it gained, with
    // their transitions, so that none is covered. Nothing for a clip the
    // timeline does not hold.
    virtual void clipLengthened(ItemModel* clip, double formerEnd) = 0;

protected:
    ~ProjectTimeline() = default;
};

}  // namespace KYZUVideoEngine::Cutbench
