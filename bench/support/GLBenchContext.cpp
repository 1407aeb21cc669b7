/*
 * Creates one software-rendered GL context for the process and remembers the outcome, so a failed
 * attempt is not repeated.
 */
#include "bench/support/GLBenchContext.h"

#include <cstdlib>
#include <exception>

#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"

namespace kybench {

using namespace KYVideoEngine::Core;

bool ensureGLContext() {
    static HiddenGLContext* context = [] {
        // The final 0 keeps a value already set in the environment.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        try {
            return HiddenGLContext::create();
        } catch (const std::exception&) {
            return static_cast<HiddenGLContext*>(nullptr);
        }
    }();
    return context && openGLSuite()->isLoaded();
}

}  // namespace kybench
