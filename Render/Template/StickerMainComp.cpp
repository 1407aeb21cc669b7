/*
 * Passes the time given to a sticker's main composition on to its manager, which picks the frame
 * and hands it back through showTime.
 */
#include "Render/Template/StickerMainComp.h"

#include <utility>

#include "Render/Template/StickerManager.h"

namespace KYVideoEngine::Core {

StickerMainComp::StickerMainComp(StickerManager* manager, RenderComp* owner, std::string name)
    : RenderComp(owner, std::move(name)), mManager(manager) {}

StickerMainComp::~StickerMainComp() = default;

bool StickerMainComp::setCurrentTime(const TimeUnit& time) {
    return mManager->updateStickerTime(this, time);
}

}  // namespace KYVideoEngine::Core
