#pragma once

#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderComp.h"

namespace KYEdit {

// The animation manager's host composition: it shows the time the manager
// pinned for the frame, whatever time the composition that shows it asks.
class ZuAnimationComp : public KYVideoEngine::Core::RenderComp {
public:
    // Registered in root under name.
    ZuAnimationComp(KYVideoEngine::Core::RenderComp* root, std::string name);

    bool setCurrentTime(const KYVideoEngine::Core::TimeUnit& time) override;
    void pinTime(const KYVideoEngine::Core::TimeUnit& time) { mPinnedTime = time; }
    const KYVideoEngine::Core::TimeUnit& pinnedTime() const { return mPinnedTime; }

private:
    KYVideoEngine::Core::TimeUnit mPinnedTime{int64_t{0}, 6000.0};
};

}  // namespace KYEdit
