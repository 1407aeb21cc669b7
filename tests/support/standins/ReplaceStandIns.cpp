// Replace-configuration members that the template subsystem calls before
// their owners build them: the dynamic-template form of the applier (the
// template player). A dynamic template's replace configuration is not
// applied.
#include "Render/Template/ReplaceConfigApplier.h"

namespace KYVideoEngine::Core {

void ReplaceConfigApplier::applyDynamicForm(const std::string& /*json*/) {}

}  // namespace KYVideoEngine::Core
