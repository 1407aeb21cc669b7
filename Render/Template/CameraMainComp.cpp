/*
 * Sends each new time, along with the composition itself, to the manager's mapTime() and returns
 * its answer, so the manager must outlive the composition.
 */
#include "Render/Template/CameraMainComp.h"

#include <utility>

#include "Render/Template/CameraTemplateManager.h"

namespace KYVideoEngine::Core {

CameraMainComp::CameraMainComp(CameraTemplateManager* manager, RenderComp* owner, std::string name)
    : RenderComp(owner, std::move(name)), mManager(manager) {}

bool CameraMainComp::setCurrentTime(const TimeUnit& time) {
    return mManager->mapTime(this, time);
}

}  // namespace KYVideoEngine::Core
