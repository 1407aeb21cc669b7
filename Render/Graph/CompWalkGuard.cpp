/*
 * Stops a recursive walk from entering a composition it is already inside, with one bit per kind
 * of walk kept in the composition itself. The constructor tests and sets the bit and the
 * destructor clears it, so a guard has to live as long as the visit it covers.
 */
#include "Render/Graph/CompWalkGuard.h"

#include "Render/Graph/RenderComp.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

CompWalkGuard::CompWalkGuard(const RenderComp& comp, CompWalk walk) : mComp(comp), mWalk(walk) {
    const auto bit = static_cast<uint32_t>(walk);
    mEntered = (comp.mWalks & bit) == 0;
    if (mEntered) {
        comp.mWalks |= bit;
        return;
    }
    // This bit outlasts the guard, so a cycle met again on the next frame stays silent.
    if ((comp.mCyclesReported & bit) != 0) return;
    comp.mCyclesReported |= bit;
    logWarn("RenderComp %s shows itself through its layers; %s stops there", comp.name().c_str(),
            describe(walk));
}

CompWalkGuard::~CompWalkGuard() {
    // A refused inner guard dies before the outer one; clearing the bit there would reopen the
    // composition while its visit still runs.
    if (mEntered) mComp.mWalks &= ~static_cast<uint32_t>(mWalk);
}

const char* CompWalkGuard::describe(CompWalk walk) {
    switch (walk) {
        case CompWalk::Dirty:
            return "the dirty test";
        case CompWalk::Animated:
            return "the animation test";
        case CompWalk::UiKeys:
            return "the ui-key search";
        case CompWalk::FrameRequests:
            return "the frame requests";
        case CompWalk::DynamicSources:
            return "the dynamic source search";
        case CompWalk::AudioSegments:
            return "the audio segments";
        case CompWalk::Clone:
            return "the deep copy";
        case CompWalk::Release:
            return "the release";
        case CompWalk::Render:
            return "the rendering";
        case CompWalk::InlineDraw:
            return "the drawing of its collapsed layers";
        case CompWalk::HostCamera:
            return "the search for its host's camera";
    }
    return "the walk";
}

}  // namespace KYVideoEngine::Core
