#pragma once

namespace KYVideoEngine::Core {

// Common base of every object that owns GL resources. Such objects are made,
// used and destroyed on the rendering thread with the engine's context current.
class GLBase {
public:
    GLBase() = default;
    GLBase(const GLBase&) = default;
    GLBase& operator=(const GLBase&) = default;
    virtual ~GLBase();
};

}  // namespace KYVideoEngine::Core
