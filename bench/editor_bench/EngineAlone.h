#pragma once

#include <cstdint>
#include <functional>

#include "bench/editor_bench/HeadlessGLThread.h"

namespace KYEdit {
class KYZUEditManager;
}

namespace kybench {

// The engine alone, without any window: a 1920x1080 project made by build
// (sound on, as the preview's engine handler makes it) on a headless EGL
// context in a thread of its own, drawing into an offscreen texture.
class EngineAlone {
public:
    using Build = std::function<bool(KYEdit::KYZUEditManager&)>;

    explicit EngineAlone(const Build& build);
    ~EngineAlone();
    EngineAlone(const EngineAlone&) = delete;
    EngineAlone& operator=(const EngineAlone&) = delete;

    // False without a context or when the project could not be made.
    bool ready() const { return mManager != nullptr; }
    // What the preview's render thread does for a play step that draws (set
    // the frame, draw, finish, step), for frame 0 and then, timed, frames 1
    // to frames; the milliseconds of those, or a negative figure when the
    // project ended before the last of them.
    double drawFrames(int frames);

private:
    HeadlessGLThread mThread;
    uint32_t mTarget = 0;
    KYEdit::KYZUEditManager* mManager = nullptr;
};

}  // namespace kybench
