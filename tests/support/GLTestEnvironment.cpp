#include "tests/support/GLTestEnvironment.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Render/GL/AESDK_OpenGL_Fault.h"
#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"

namespace kytest {

using KYVideoEngine::Core::HiddenGLContext;

HiddenGLContext* GLTestEnvironment::sContext = nullptr;

namespace {

// Mesa unloads its driver when the last display goes. The driver keeps a few
// allocations for the life of the process; once it is unloaded LeakSanitizer
// can no longer name the library they came from, so they could not be told
// apart from the project's own. Keeping the loaded Mesa and LLVM libraries
// resident lets the suppressions (by library name) apply.
void keepGLDriverLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium") ||
                         std::strstr(name, "libLLVM") || std::strstr(name, "mesa"))) {
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void GLTestEnvironment::SetUp() {
    // Results must not depend on a GPU: Mesa's software rasteriser renders.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    try {
        sContext = HiddenGLContext::create();
    } catch (const KYVideoEngine::Core::AESDK_OpenGL_Fault& fault) {
        GTEST_SKIP() << "no headless GL context: " << fault.what();
    }
    ASSERT_TRUE(KYVideoEngine::Core::openGLSuite()->isLoaded()) << "GL entry points did not load";
    keepGLDriverLoaded();
}

void GLTestEnvironment::TearDown() {
    HiddenGLContext::destroy(sContext);
    sContext = nullptr;
}

HiddenGLContext* GLTestEnvironment::context() {
    return sContext;
}

}  // namespace kytest
