#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

class RenderComp;

// The recursive walks over compositions: each goes from a composition to
// its layers, from a layer to its source and from a composition source to
// the composition it shows, so a composition that shows itself (directly or
// through others) would send them round for ever.
enum class CompWalk : uint32_t {
    Dirty = 1u << 0,
    Animated = 1u << 1,
    UiKeys = 1u << 2,
    FrameRequests = 1u << 3,
    DynamicSources = 1u << 4,
    AudioSegments = 1u << 5,
    Clone = 1u << 6,
    Release = 1u << 7,
    Render = 1u << 8,
    InlineDraw = 1u << 9,
    // From a collapsed composition to the one its host layer is in.
    HostCamera = 1u << 10,
};

// The one cycle guard of the render graph. Made at the start of a walk's
// visit to a composition, it enters the walk there; when that walk is
// already inside the composition (the composition shows itself) it does not
// enter, answers false and logs one warning per composition and kind of
// walk, and the walk stops there. Walks of different kinds do not stop each
// other: a composition may be tested for dirtiness while it renders.
class CompWalkGuard {
public:
    CompWalkGuard(const RenderComp& comp, CompWalk walk);
    ~CompWalkGuard();
    CompWalkGuard(const CompWalkGuard&) = delete;
    CompWalkGuard& operator=(const CompWalkGuard&) = delete;

    explicit operator bool() const { return mEntered; }

    // What the warning calls the walk.
    static const char* describe(CompWalk walk);

private:
    const RenderComp& mComp;
    CompWalk mWalk;
    bool mEntered;
};

}  // namespace KYVideoEngine::Core
