#pragma once

#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYVideoEngine::Core {

class CameraTemplateManager;

// The main composition of a camera template: its time runs through the
// template's loop settings (CameraTemplateManager::mapTime).
class CameraMainComp : public RenderComp {
public:
    CameraMainComp(CameraTemplateManager* manager, RenderComp* owner, std::string name);

    bool setCurrentTime(const TimeUnit& time) override;
    // Takes the time as it is, without clamping to the composition.
    void showTime(const TimeUnit& time) { setCurrentTimeUnclamped(time); }

private:
    CameraTemplateManager* mManager;
};

}  // namespace KYVideoEngine::Core
