#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

class AVSource;
class RenderComp;
class RenderManager;
struct MediaReplaceAttr;

// A composition of the slot's size (w by h), registered in the root under a
// new unique name, that shows media fitted by record.mAdaptType: cover
// (1 and unknown values), contain (2), stretch (3) or record.mTransform (4).
// It lasts one frame at 1 fps for a still image, 100000000 frames at 6000
// fps for a video with longVideo, else the media's own duration. Null for
// adapt type 0, an invalid root, and a slot or medium without a size (with a
// log line for those two).
RenderComp* createFitComp(RenderManager* root, int w, int h, AVSource* media, const MediaReplaceAttr& record,
                          bool longVideo);
// The same with a default record of that adapt type, without longVideo.
RenderComp* createFitComp(RenderManager* root, int w, int h, AVSource* media, int32_t adaptType);

}  // namespace KYVideoEngine::Core
