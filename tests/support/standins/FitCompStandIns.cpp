// The slot-fitting composition of the replacement code, before the
// replacement subsystem builds it: a registered composition of the slot's
// size whose one layer shows the media scaled by adapt type.
#include <algorithm>

#include "Render/Core/Identifiers.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"

namespace KYVideoEngine::Core {

// Builds a composition of the slot's size with one centred layer that shows the media, and returns
// it registered under a generated name. Adapt type 0, null media or a size that is not positive
// gives null before anything is created. An image gets a length of one frame, and other media keep
// their own duration, with at least one frame.
RenderComp* RenderManager::createFitComp(int w, int h, AVSource* media, int adaptType) {
    if (adaptType == 0 || !media) return nullptr;
    const float srcW = static_cast<float>(media->width(false));
    const float srcH = static_cast<float>(media->height(false));
    if (srcW <= 0 || srcH <= 0 || w <= 0 || h <= 0) return nullptr;
    const TimeUnit duration =
        media->mediaType() == AVSource::kMediaImage ? TimeUnit(int64_t{1}, 1.0) : media->duration();
    const std::string name = createComp(w, h, static_cast<uint64_t>(std::max<int64_t>(duration.frame(), 1)),
                                        duration.rate(), generateUniqueId());
    RenderComp* comp = findComp(name);
    if (!comp) return nullptr;
    auto* layer = new RenderAVLayer(comp);
    layer->setSourceKey(media->key(), true);
    const float sx = static_cast<float>(w) / srcW;
    const float sy = static_cast<float>(h) / srcH;
    // For media of 800 x 200 in a slot of 400 x 400, sx is 0.5 and sy is 2. The default takes 2
    // and fills the slot with 1600 x 400, type 2 takes 0.5 and shows all of it at 400 x 100, and
    // type 3 stretches it to 400 x 400.
    Vec3 scale(std::max(sx, sy), std::max(sx, sy), 1);
    if (adaptType == 2) scale = Vec3(std::min(sx, sy), std::min(sx, sy), 1);
    if (adaptType == 3) scale = Vec3(sx, sy, 1);
    layer->setTransformAt(Vec3(srcW / 2, srcH / 2, 0),
                          Vec3(static_cast<float>(w) / 2, static_cast<float>(h) / 2, 0), Vec3(0, 0, 0),
                          scale);
    layer->setDuration(duration);
    comp->addLayer(layer, false, LayerGroupType::Content);
    comp->setup();
    return comp;
}

}  // namespace KYVideoEngine::Core
