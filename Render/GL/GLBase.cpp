/*
 * Defines the virtual destructor out of line, in one translation unit.
 */
#include "Render/GL/GLBase.h"

namespace KYVideoEngine::Core {

GLBase::~GLBase() = default;

}  // namespace KYVideoEngine::Core
