/*
 * Creates, shares, breaks and releases hidden GL contexts, and asks EGL directly which context the
 * thread has current. Creating a context also makes it current, which displaces the one the test
 * environment provides. A test that creates one must therefore bind the environment's context
 * again before it ends, or later GL tests would run without any.
 */
#include <gtest/gtest.h>

#include "Render/GL/AESDK_OpenGL_Fault.h"
#include "Render/GL/HiddenGLContext.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

TEST(HiddenGLContext, SharedContextSeesObjectsAndOutlivesNothing) {
    HiddenGLContext* main = kytest::GLTestEnvironment::context();
    const uint32_t texture = kytest::createSolidTexture(2, 2, {1, 2, 3, 4});
    HiddenGLContext* shared = HiddenGLContext::create(main->nativeContext());
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(shared->nativeContext(), eglGetCurrentContext()) << "a new context is current";
    EXPECT_EQ(main->display(), shared->display()) << "one surfaceless display";
    EXPECT_TRUE(openGLSuite()->glIsTexture(texture));

    HiddenGLContext* separate = HiddenGLContext::create();
    EXPECT_FALSE(openGLSuite()->glIsTexture(texture)) << "an unshared context has its own objects";
    HiddenGLContext::destroy(separate);
    HiddenGLContext::destroy(shared);
    // Destroying the current context does not bring back an earlier one, so the main context is
    // bound by hand below.
    EXPECT_EQ(EGL_NO_CONTEXT, eglGetCurrentContext());

    // The display stays up for the remaining context.
    ASSERT_TRUE(main->makeCurrent());
    EXPECT_TRUE(openGLSuite()->glIsTexture(texture));
    kytest::deleteTexture(texture);
}

TEST(HiddenGLContext, FailedStepThrowsTheFaultAndReleasesWhatWasMade) {
    HiddenGLContext* main = kytest::GLTestEnvironment::context();
    // Sharing with something that is no context of the display fails.
    auto bogus = reinterpret_cast<EGLContext>(static_cast<uintptr_t>(0x1234));
    try {
        HiddenGLContext::create(bogus);
        FAIL() << "no fault";
    } catch (const AESDK_OpenGL_Fault& fault) {
        EXPECT_EQ(1, fault.code());
        EXPECT_NE(std::string::npos, std::string(fault.what()).find("eglCreateContext"));
    }
    EXPECT_EQ(main->nativeContext(), eglGetCurrentContext())
        << "the failure leaves the current context alone";
    // glGetString gives null without a working context, so this shows that the main one is still
    // usable and not merely reported as current.
    EXPECT_NE(nullptr, openGLSuite()->glGetString(GL_VERSION));
}

TEST(HiddenGLContext, ReleaseIsIdempotentAndDoneCurrentClearsTheThread) {
    HiddenGLContext* main = kytest::GLTestEnvironment::context();
    HiddenGLContext* extra = HiddenGLContext::create();
    EXPECT_TRUE(extra->doneCurrent());
    EXPECT_EQ(EGL_NO_CONTEXT, eglGetCurrentContext());
    EXPECT_TRUE(extra->makeCurrent());
    extra->release();
    EXPECT_EQ(EGL_NO_CONTEXT, eglGetCurrentContext()) << "releasing the current context unbinds it";
    // A released context cannot be revived. The second release and the destroy that follow have to
    // cope with one that has nothing left to free.
    EXPECT_FALSE(extra->makeCurrent());
    extra->release();
    HiddenGLContext::destroy(extra);
    ASSERT_TRUE(main->makeCurrent());
}
