#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>

#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// The "sticker" object of a sticker template: where the sticker sits and how
// it loops, plus the run state that the sticker manager keeps while the
// sticker plays. A plain value.
struct StickerConfig {
    bool mAbsolute = true;
    int32_t mAnchor = 0;
    // Taken only from exactly two numbers written with a fraction or
    // exponent (documents write integers here for something else).
    Vec2 mPosition;
    int32_t mStartTime = 0;
    int32_t mEndTime = 0;
    int32_t mLoopNum = 0;
    // "loop_num" as well: the loops left to play.
    int32_t mLoopBudget = 0;
    bool mLoop = false;
    int32_t mInterval = 0;
    int32_t mLoopType = 1;

    // Run state of the sticker manager.
    int32_t mFramesShown = -1;
    int64_t mStartFrame = 0;
    bool mRestartFlag = false;
    bool mPaused = false;
    Vec2 mAnchorOffset;
    int64_t mLastFrame = -1;
    int32_t mLastLoop = 0;

    // Reads the keys of the "sticker" object over the current values; a
    // value that is no object changes nothing.
    void read(const rapidjson::Value& sticker);
};

}  // namespace KYVideoEngine::Core
