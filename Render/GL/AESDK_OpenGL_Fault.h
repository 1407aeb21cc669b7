#pragma once

#include <stdexcept>
#include <string>

namespace KYVideoEngine::Core {

// Thrown by every failed step of making a hidden GL context; the text names
// the step. The code is always 1.
class AESDK_OpenGL_Fault : public std::runtime_error {
public:
    explicit AESDK_OpenGL_Fault(const std::string& what);

    int code() const { return mCode; }

private:
    int mCode = 1;
};

}  // namespace KYVideoEngine::Core
