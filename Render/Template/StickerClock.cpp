// The sticker clock: which frame of its main composition a sticker shows for
// the time that reaches the composition (the sticker layer's local time, 0
// at the sticker's start frame).
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/StickerConfig.h"
#include "Render/Template/StickerMainComp.h"
#include "Render/Template/StickerManager.h"

namespace KYVideoEngine::Core {

bool StickerManager::updateStickerTime(RenderComp* comp, const TimeUnit& time) {
    StickerRenderData* data = findByComp(comp);
    if (!data) return false;
    StickerConfig& rec = *data->config->stickerConfig();
    const int64_t frame = time.frame(false);
    if (frame == rec.mLastFrame || rec.mPaused) return true;
    rec.mLastFrame = frame;
    if (rec.mLoopType == 1) return updateWholeLoop(*data, rec, frame);
    updateSectionLoop(*data, rec, frame);
    return true;
}

// The whole composition repeats, each pass followed by interval frames past
// its end; without "loop" the sticker goes once its passes are used up.
bool StickerManager::updateWholeLoop(StickerRenderData& data, StickerConfig& rec, int64_t frame) {
    StickerMainComp* comp = data.comp;
    const uint64_t period = static_cast<uint64_t>(static_cast<int64_t>(rec.mInterval)) + comp->frameCount();
    if (period == 0) {
        // No frames and no interval: nothing to loop over.
        comp->showTime(TimeUnit(int64_t{0}, comp->frameRate()));
        return true;
    }
    const uint64_t f = static_cast<uint64_t>(frame);
    const int32_t pass = static_cast<int32_t>(f / period);
    if (!rec.mLoop && pass >= rec.mLoopBudget) removeSticker(comp->name());
    comp->showTime(TimeUnit(static_cast<int64_t>(((f % period) + period) % period), comp->frameRate()));
    if (pass != rec.mLastLoop) {
        rec.mLastLoop = pass;
        const double fps = data.config->fps();
        const double offset = fps > 0.0 ? static_cast<double>(pass) * static_cast<double>(period) / fps : 0.0;
        for (const auto& entry : data.loopVideoKeys) {
            if (AVSource* source = mRoot->findSource(entry.second)) source->setTimeOffset(offset);
        }
    }
    return true;
}

// An intro up to start_time, a section from start_time to end_time that
// repeats (holding end_time for interval frames between passes) and, unless
// it loops for ever, an outro after the last pass.
void StickerManager::updateSectionLoop(StickerRenderData& data, const StickerConfig& rec, int64_t frame) {
    StickerMainComp* comp = data.comp;
    const int32_t S = rec.mStartTime;
    const int32_t E = rec.mEndTime;
    const int32_t I = rec.mInterval;
    const int32_t P = I + (E - S);
    // The layer's local time already starts at 0 on the sticker's start
    // frame, so the elapsed frame is the frame as it comes.
    const int64_t rel = frame;
    const int32_t end = rec.mLoop ? 0 : rec.mLoopNum * P + S - I;
    const int64_t duration = static_cast<int64_t>(data.config->durationFrames());
    int64_t shown = 0;
    if (rel <= S) {
        shown = rel;
    } else if (!rec.mLoop && rel >= end) {
        const int64_t tailEnd = static_cast<int32_t>(end + duration - E);
        shown = rel <= tailEnd ? rel - end + E : duration;
    } else if (P != 0) {
        shown = S + (((rel - S) % P) + P) % P;
        if (static_cast<uint64_t>(shown) >= static_cast<uint64_t>(static_cast<int64_t>(E))) shown = E;
    }
    comp->showTime(TimeUnit(shown, comp->frameRate()));
}

}  // namespace KYVideoEngine::Core
