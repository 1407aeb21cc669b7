/*
 * Gathers GL error messages as strings. The constructor switches the output on and registers
 * collect with the object as its user pointer; collect drops other message types and passes the
 * text to add, and a mutex guards the list.
 */
#include "tests/support/GLDebugOutput.h"

#include <GL/glew.h>

#include "Render/GL/OpenGLSuite.h"

namespace kytest {
namespace {

void GLAPIENTRY collect(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/, GLsizei length,
                        const GLchar* message, const void* user) {
    if (type != GL_DEBUG_TYPE_ERROR || !message) return;
    auto* output = static_cast<GLDebugOutput*>(const_cast<void*>(user));
    // A negative length is taken to mean that the text ends at its null character.
    output->add(length >= 0 ? std::string(message, static_cast<size_t>(length)) : std::string(message));
}

}  // namespace

// The callback's entry points come from the GLEW the engine loaded: the
// engine's own GL table has no debug output, which only tests ask for.
GLDebugOutput::GLDebugOutput() {
    // These GLEW names are function pointers, null where the driver lacks the call. Leaving here
    // keeps mAvailable false, so the destructor undoes nothing.
    if (!glDebugMessageCallback || !glDebugMessageControl) return;
    KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
    if (!gl) return;
    gl->glEnable(GL_DEBUG_OUTPUT);
    gl->glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageCallback(&collect, this);
    mAvailable = true;
}

GLDebugOutput::~GLDebugOutput() {
    if (!mAvailable) return;
    // The driver holds a raw pointer to this object, so the callback must go before the object
    // does.
    glDebugMessageCallback(nullptr, nullptr);
    KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
    gl->glDisable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    gl->glDisable(GL_DEBUG_OUTPUT);
}

void GLDebugOutput::add(const std::string& message) {
    std::lock_guard<std::mutex> lock(mErrorsMutex);
    mErrors.push_back(message);
}

std::vector<std::string> GLDebugOutput::errors() const {
    std::lock_guard<std::mutex> lock(mErrorsMutex);
    return mErrors;
}

std::string GLDebugOutput::errorText() const {
    std::string text;
    // Walks a copy, so the lock is not held while the text is built.
    for (const std::string& error : errors()) text += error + "\n";
    return text;
}

}  // namespace kytest
