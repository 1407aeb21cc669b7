/*
 * Hands the text to std::runtime_error, whose what() returns it.
 */
#include "Render/GL/AESDK_OpenGL_Fault.h"

namespace KYVideoEngine::Core {

AESDK_OpenGL_Fault::AESDK_OpenGL_Fault(const std::string& what) : std::runtime_error(what) {}

}  // namespace KYVideoEngine::Core
