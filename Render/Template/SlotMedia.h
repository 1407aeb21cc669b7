#pragma once

namespace KYVideoEngine::Core {

class AVSource;
class RenderAVLayer;
class ReplaceConfigApplier;
struct MediaReplaceAttr;

// Decides what stands in a slot for new media: the media itself, or (when
// the record asks for a fit and the sizes differ, or for adapt type 4
// always) a composition source of a fitting composition, whose name goes to
// the applier's created compositions. The slot is oldSource's size, the
// record's size, or the "size" of oldSource's asset JSON. The media takes
// the record's loop, volume and clip range; with a position, the layer (or
// else every user of oldSource) is placed there. A missing or invalid
// newSource changes nothing and comes back as it is.
AVSource* replaceSlotMedia(ReplaceConfigApplier& applier, AVSource* newSource, AVSource* oldSource,
                           const MediaReplaceAttr& record, RenderAVLayer* layer);

}  // namespace KYVideoEngine::Core
