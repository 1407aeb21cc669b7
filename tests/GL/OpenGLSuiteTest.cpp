/*
 * Exercises the table of GL entry points: turning version text into codes, loading, refusing work
 * while unloaded, and logging errors. A table can fill its pointers only while a context is
 * current, and the engine's GL classes reach GL through one shared suite. When that suite is not
 * loaded they must do nothing instead of calling a null pointer. Since both the suite and the
 * current context are shared, the test that swaps the suite and unbinds the context has to set
 * both right again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/AEBlendPass2.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLErrorLog.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/GLVersion.h"
#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/OpenGLSuiteHolder.h"
#include "Render/GL/RotateRenderPass.h"
#include "Render/GL/StencilBuffer.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedGLSuite.h"

using namespace KYVideoEngine::Core;

using ScopedSuite = kytest::ScopedGLSuite;

// Codes in this table run from 1 to 5 for ES and from 20 for desktop GL, with 0 for a null string.
// Text that matches no listed version takes the top code of its family: "unexpected" gives 34, and
// "OpenGL ES 4.0" gives 5, as does "OpenGL ES-CM 1.1", where no version directly follows "ES".
TEST(GLVersion, CodesOfVersionStrings) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {nullptr, 0},
        {"1.0 Vendor", 20},
        {"2.0", 26},
        {"2.1 Mesa", 27},
        {"3.3.0 NVIDIA 535", 31},
        {"4.1", 33},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 34},
        {"4.6.0", 34},
        {"unexpected", 34},
        {"OpenGL ES 2.0 Mesa", 2},
        {"OpenGL ES 3.0 V@415", 3},
        {"OpenGL ES 3.1 Mesa", 4},
        {"OpenGL ES 3.2 NVIDIA", 5},
        {"OpenGL ES 1.1", 1},
        {"OpenGL ES-CM 1.1", 5},
        {"OpenGL ES 4.0", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, glVersionCodeFromString(c.text)) << (c.text ? c.text : "(null)");
    }
}

TEST(OpenGLSuite, HolderKindsAndLibraryName) {
    EXPECT_TRUE(isDesktopOpenGL(0));
    EXPECT_FALSE(isDesktopOpenGL(1));
    EXPECT_FALSE(isDesktopOpenGL(-1));
    // Asking for another kind does not change the one in effect, which is still 0 afterwards.
    initOpenGLSuite(3);
    EXPECT_EQ(0, openGLApiKind());
    EXPECT_EQ("", openGLLibraryName(0));
    EXPECT_EQ(openGLSuite(), openGLSuiteHolder()->suite);
    EXPECT_EQ(openGLSuite(), openGLSuite());
}

TEST(OpenGLSuite, LoadsFromHeadlessContextAndReportsVersion) {
    OpenGLSuite* gl = openGLSuite();
    ASSERT_TRUE(gl->isLoaded());
    ASSERT_NE(nullptr, gl->glGetString);
    const std::string version = reinterpret_cast<const char*>(gl->glGetString(GL_VERSION));
    // The shader sources in the tests use attribute, varying and gl_FragColor, which belong to the
    // compatibility profile.
    EXPECT_NE(std::string::npos, version.find("Compatibility Profile")) << version;
    EXPECT_EQ(glVersionCodeFromString(version.c_str()), glVersionCode());
    EXPECT_EQ(34, glVersionCode()) << version;
    // The entries the engine calls, of every kind: 1.1, 2.0 and 3.0 functions.
    EXPECT_NE(nullptr, gl->glBindTexture);
    EXPECT_NE(nullptr, gl->glGenFramebuffers);
    EXPECT_NE(nullptr, gl->glClearDepthf);
    EXPECT_NE(nullptr, gl->glGenVertexArrays);
    EXPECT_NE(nullptr, gl->glGetInternalformativ);
}

// Without a current context the table does not load, and GL work is refused
// with one line however often it is asked; the first call made with a
// context current loads it.
TEST(OpenGLSuite, FailedLoadRefusesGLWorkUntilAContextIsCurrent) {
    HiddenGLContext* context = kytest::GLTestEnvironment::context();
    kytest::LogCapture log;
    // The context has to be unbound before the table is constructed, because the constructor
    // already tries to load.
    ASSERT_TRUE(context->doneCurrent());
    auto failed = std::make_unique<OpenGLSuite>();  // no current context: GLEW cannot load
    EXPECT_FALSE(failed->isLoaded());
    EXPECT_EQ(1u, log.count("Failed to initialize GLEW"));
// The entry list applies this macro to each of its functions, so an entry added to the list is
// checked here without further work. Only the name is used; the return type and parameters are
// ignored.
#define KY_EXPECT_NULL_ENTRY(ret, name, params) EXPECT_EQ(nullptr, failed->name) << #name;
    KY_OPENGL_ENTRY_POINTS(KY_EXPECT_NULL_ENTRY)
#undef KY_EXPECT_NULL_ENTRY

    log.clear();
    {
        // Declared first in the scope and so undone last: the objects below are also destroyed
        // while this table is in place.
        ScopedSuite swap(failed.get());
        GLFrameBufferManager frameBuffers;
        // All entries are null from here until the context returns, so one unguarded GL call in
        // the classes below would crash the test.
        GLRenderDestination* pushed = frameBuffers.pushNew(4, 4);
        StencilBuffer* stencil = frameBuffers.acquireStencilBuffer(4, 4);
        frameBuffers.releaseStencilBuffer(stencil);
        // pushNew and acquireStencilBuffer have to return objects even without GL, since their
        // results are dereferenced without a check.
        pushed->attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(stencil->id()), false);
        GLShader shader("void main(){gl_Position = vec4(0.0);}", "void main(){gl_FragColor = vec4(1.0);}");
        shader.use();
        shader.setUniform1f("x", 1.0f);
        EXPECT_EQ(0u, shader.program());
        // The texture names 1 and 2 need not exist, because no GL call gets far enough to use
        // them.
        const GLTexture input(1, false);
        FullScreenRenderPass copy(nullptr, false, 5, -1);
        copy.render(input, TimeUnit());
        RotateRenderPass rotate(4, 4, 1);
        rotate.render(input, TimeUnit());
        AEBlendPass blend(nullptr);
        blend.setPreviousTexture(GLTexture(2, false));
        blend.update(TimeUnit());
        blend.draw(input, TimeUnit());
        AEBlendPass2 blend2(nullptr);
        blend2.render(input, TimeUnit());
        logGLError("tag");
        EXPECT_EQ(0, glVersionCode());
        frameBuffers.pop(true);
        // The first count proves that the refusal is logged just once for all the calls above, the
        // second that nothing else was logged.
        EXPECT_EQ(1u, log.count("OpenGL entry points not loaded"));
        EXPECT_EQ(1u, log.lines().size());

        // With a context current, the next request fills the same table in place, so pointers to
        // it stay valid.
        ASSERT_TRUE(context->makeCurrent());
        EXPECT_EQ(readyOpenGLSuite(), failed.get());
        EXPECT_TRUE(failed->isLoaded());
        ASSERT_NE(nullptr, failed->glGetString);
        EXPECT_NE(nullptr, failed->glGetString(GL_VERSION));
    }
    // Neither the late load nor the destruction of the objects adds a line.
    EXPECT_EQ(1u, log.lines().size());
}

TEST(GLErrorLog, LogsTagAndErrorName) {
    OpenGLSuite* gl = openGLSuite();
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    kytest::LogCapture log;
    gl->glEnable(0x1234);  // not a capability
    // Reading the flag also clears it. The second call therefore finds nothing, yet still writes
    // its line, with GL_NO_ERROR.
    logGLError("tag");
    logGLError("again");
    ASSERT_EQ(2u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("[INFO]"));
    EXPECT_NE(std::string::npos, log.lines()[0].find("tag-->GL_INVALID_ENUM\n"));
    EXPECT_NE(std::string::npos, log.lines()[1].find("again-->GL_NO_ERROR\n"));
}
