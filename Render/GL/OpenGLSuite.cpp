/*
 * Fills the process-wide table of OpenGL pointers by expanding one macro list for the count and
 * the assignments alike. The constructor makes the first attempt, and readyOpenGLSuite repeats a
 * failed one through loadOnce. Both end in load, which writes the members only after the GLEW
 * loader reports success.
 */
#include "Render/GL/OpenGLSuite.h"

#include <vector>

#include "Render/GL/GlewLoader.h"
#include "Render/GL/OpenGLSuiteHolder.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

#define KY_GL_COUNT_ENTRY(ret, name, params) +1
constexpr size_t kEntryCount = 0 KY_OPENGL_ENTRY_POINTS(KY_GL_COUNT_ENTRY);
#undef KY_GL_COUNT_ENTRY
static_assert(kEntryCount == 246, "the OpenGL ES 3.0 interface has 246 functions");

}  // namespace

OpenGLSuite::OpenGLSuite() {
    load();
}

OpenGLSuite::~OpenGLSuite() = default;

bool OpenGLSuite::load() {
    std::vector<GLProcedure> entries(kEntryCount, nullptr);
    if (!loadGlewEntryPoints(entries.data(), entries.size())) {
        if (!mLoadFailureLogged.exchange(true)) logError("Failed to initialize GLEW");
        return false;
    }
    size_t index = 0;
// The list order is the contract with the loader: entries[0] becomes glActiveTexture, entries[1]
// glAttachShader.
#define KY_GL_TAKE_ENTRY(ret, name, params) name = reinterpret_cast<decltype(name)>(entries[index++]);
    KY_OPENGL_ENTRY_POINTS(KY_GL_TAKE_ENTRY)
#undef KY_GL_TAKE_ENTRY
    mLoaded.store(true, std::memory_order_release);
    return true;
}

bool OpenGLSuite::loadOnce() {
    std::lock_guard<std::mutex> lock(mLoadMutex);
    // Checked again under the lock, since another thread may have loaded the table while this one
    // waited.
    return isLoaded() || load();
}

OpenGLSuite* openGLSuite() {
    return openGLSuiteHolder()->suite;
}

OpenGLSuite* readyOpenGLSuite() {
    OpenGLSuite* suite = openGLSuite();
    if (!suite) return nullptr;
    if (suite->isLoaded() || suite->loadOnce()) return suite;
    if (!suite->mRefusalLogged.exchange(true)) logError("OpenGL entry points not loaded");
    return nullptr;
}

}  // namespace KYVideoEngine::Core
