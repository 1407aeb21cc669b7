#pragma once

#include <gtest/gtest.h>

#include <string>

namespace KYVideoEngine::Core {
class HiddenGLContext;
}

namespace kytest {

// Gives a GL test binary its context: a hidden EGL context on Mesa's software
// rasteriser, current on the main thread for the whole run, with the engine's
// GL table loaded. Where EGL or its surfaceless platform is missing, every
// test of the binary is skipped with a one-line reason.
class GLTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // The binary's context; null when the tests are skipped.
    static KYVideoEngine::Core::HiddenGLContext* context();

private:
    static KYVideoEngine::Core::HiddenGLContext* sContext;
};

}  // namespace kytest
