#pragma once

#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {

class RenderLayer;
class TimeUnit;

// The rule by which an effect pictures another layer of its owner's
// composition (a look-up table, a frame, a displacement map, a transition's
// other side). An effect finds the layer (by uuid or index) and then:
//
// - the layer is the effect's owner: it is never brought to the time from
//   inside its own effect chain (that would run the chain's updates again
//   and resize the destination being drawn into). An adjustment owner is
//   pictured by the effect's own input, any other by the source frame it has
//   already prepared (RenderAVLayer::sourceTexture);
// - another layer is brought to the time (RenderLayer::update) and pictured
//   before its own effects (its inputTexture: the mask's output while a mask
//   is active, else its source frame);
// - a missing or inactive layer is pictured by the render manager's blank
//   texture.
//
// Updating a referenced layer can reach back to the layer being drawn (two
// layers naming each other, or a composition source holding the owner). Each
// thread keeps the layers it is updating this way; a layer that is already
// among them is not updated again and is pictured by the blank texture.
class ReferencedLayer {
public:
    // The picture of layer for an effect of owner that has the input.
    static GLTexture picture(RenderLayer* layer, RenderLayer* owner, GLTexture input, const TimeUnit& time);
    // The same rule for the effects that show another layer's source frame
    // without its mask (RenderAVLayer::sourceTexture): a layer that is not
    // an audio-video layer has none and is pictured by the blank texture.
    static GLTexture sourcePicture(RenderLayer* layer, RenderLayer* owner, GLTexture input,
                                   const TimeUnit& time);

    // Brings layer to the time unless it is the owner or the update would
    // re-enter it; false when it was not updated for either reason.
    static bool update(RenderLayer* layer, const RenderLayer* owner, const TimeUnit& time);

    // Forwards the source-frame requests to an audio-video layer active at
    // the time, so that its frames are decoded ahead with the owner's;
    // nothing for the owner itself or a layer this thread is already
    // visiting (two layers naming each other).
    static void collectSourceFrames(RenderLayer* layer, const RenderLayer* owner, const TimeUnit& time,
                                    FrameRequestMap& requests);

    // Whether the layer is animated, asked for an effect of owner: false for
    // the owner itself (its own chain is asking) and for a layer this thread
    // is already visiting (two layers each other's table).
    static bool isAnimated(const RenderLayer* layer, const RenderLayer* owner);

    // Whether this thread is inside an update of the layer through update()
    // (or inside its collectSourceFrames or isAnimated).
    static bool isUpdating(const RenderLayer* layer);

    // The owner's blank texture (empty without a render manager).
    static GLTexture blankTexture(RenderLayer* owner);

private:
    static GLTexture pictureOf(RenderLayer* layer, RenderLayer* owner, GLTexture input, const TimeUnit& time,
                               bool withMask);
};

}  // namespace KYVideoEngine::Core
