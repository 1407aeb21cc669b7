#include "tests/support/GLTestEnvironment.h"

#include <cstdlib>

#include "Render/GL/AESDK_OpenGL_Fault.h"
#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"

namespace kytest {

using KYVideoEngine::Core::HiddenGLContext;

HiddenGLContext* GLTestEnvironment::sContext = nullptr;

void GLTestEnvironment::SetUp() {
    // Results must not depend on a GPU: Mesa's software rasteriser renders.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    try {
        sContext = HiddenGLContext::create();
    } catch (const KYVideoEngine::Core::AESDK_OpenGL_Fault& fault) {
        GTEST_SKIP() << "no headless GL context: " << fault.what();
    }
    ASSERT_TRUE(KYVideoEngine::Core::openGLSuite()->isLoaded()) << "GL entry points did not load";
}

void GLTestEnvironment::TearDown() {
    HiddenGLContext::destroy(sContext);
    sContext = nullptr;
}

HiddenGLContext* GLTestEnvironment::context() {
    return sContext;
}

}  // namespace kytest
