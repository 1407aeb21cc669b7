#pragma once

#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYVideoEngine::Core {

class StickerManager;

// The main composition of a sticker template: its time comes from the
// sticker manager's clock (start, loop section, interval, loop count).
class StickerMainComp : public RenderComp {
public:
    StickerMainComp(StickerManager* manager, RenderComp* owner, std::string name);
    ~StickerMainComp() override;

    // The manager's answer for the time.
    bool setCurrentTime(const TimeUnit& time) override;
    // Takes the time as it is, also past the composition's end (the sticker
    // clock holds there during an interval).
    void showTime(const TimeUnit& time) { setCurrentTimeUnclamped(time); }

private:
    StickerManager* mManager;
};

}  // namespace KYVideoEngine::Core
