// How a camera template's time runs: repeating whole, holding its last frame
// for "interval" frames between passes, or playing an intro once and then
// repeating the section from "start_time" to "end_time", for ever or
// "loop_num" times before an outro. Divisors that come out 0 (a composition
// without frames, an empty section without interval) show frame 0.
#include "Render/Graph/RenderComp.h"
#include "Render/Template/CameraConfig.h"
#include "Render/Template/CameraMainComp.h"
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/Config.h"

namespace KYVideoEngine::Core {
namespace {

int64_t wrap(int64_t value, int64_t period) {
    return ((value % period) + period) % period;
}

// A pass of the section from S to E, then E held for the interval.
int64_t inSection(int64_t frame, int64_t S, int64_t E, int64_t C) {
    if (C == 0) return 0;
    const int64_t q = wrap(frame - S, C);
    return q <= E - S ? S + q : E;
}

int64_t repeatWhole(int64_t f, uint64_t N, int32_t interval) {
    const uint64_t P = N + static_cast<uint64_t>(static_cast<int64_t>(interval));
    if (P == 0) return 0;
    const uint64_t q = ((static_cast<uint64_t>(f) % P) + P) % P;
    return static_cast<int64_t>(q < N ? q : N - 1);
}

int64_t loopForEver(int64_t f, const CameraConfig& c) {
    const int64_t S = c.mStartTime;
    const int64_t E = c.mEndTime;
    if (f <= S) return f;
    return inSection(f, S, E, (E - S) + c.mInterval);
}

int64_t loopCounted(int64_t f, int64_t N, const CameraConfig& c) {
    const int64_t S = c.mStartTime;
    const int64_t E = c.mEndTime;
    const int64_t C = (E - S) + c.mInterval;
    const int64_t T = static_cast<int32_t>(N + C * c.mLoopNum);
    if (T == 0) return 0;
    const int64_t g = wrap(f, T);
    if (g <= S) return g;
    if (g > T - (N - E)) return N - (T - g);
    return inSection(g, S, E, C);
}

}  // namespace

bool CameraTemplateManager::mapTime(RenderComp* comp, const TimeUnit& time) {
    if (!comp) return true;
    const int64_t f = time.frame(false);
    const uint64_t N = comp->frameCount();
    const CameraConfig* camera = mActiveConfig ? mActiveConfig->cameraConfig() : nullptr;
    int64_t r = 0;
    if (!camera) {
        r = N == 0 ? 0 : wrap(f, static_cast<int64_t>(N));
    } else if (camera->mLoopType == 1) {
        r = repeatWhole(f, N, camera->mInterval);
    } else if (camera->mLoop) {
        r = loopForEver(f, *camera);
    } else {
        r = loopCounted(f, static_cast<int64_t>(N), *camera);
    }
    TimeUnit mapped;
    mapped.setFrame(r, comp->frameRate());
    if (auto* main = dynamic_cast<CameraMainComp*>(comp))
        main->showTime(mapped);
    else
        comp->setCurrentTime(mapped);
    return true;
}

}  // namespace KYVideoEngine::Core
