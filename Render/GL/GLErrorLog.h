#pragma once

namespace KYVideoEngine::Core {

// Takes the current GL error and logs it at info level as "tag-->NAME"
// (for example "upload-->GL_INVALID_ENUM").
void logGLError(const char* tag);

}  // namespace KYVideoEngine::Core
