/*
 * Checks who owns, attaches and deletes the GL names behind render destinations, by asking GL what
 * is bound, attached or still alive. The first tests build destinations around lent, owned or
 * self-made textures and framebuffers. The later ones stack destinations in a manager that also
 * pools stencil buffers. Attachment queries read the framebuffer bound at that moment, so the
 * tests bind the one they mean to inspect first. Inner scopes end before the final counts, so that
 * the destructors have already run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLPixels.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;
using kytest::GLCallCounter;

namespace {

// Generating reserves a name; the framebuffer object itself comes into being at its first bind.
// The caller has to delete it.
GLuint newFramebuffer() {
    GLuint fbo = 0;
    openGLSuite()->glGenFramebuffers(1, &fbo);
    return fbo;
}

// Storage is allocated for whichever renderbuffer is bound, so the new name is bound first and
// unbound afterwards. The caller deletes it.
GLuint newRenderbuffer(GLenum format, int width, int height) {
    auto* gl = openGLSuite();
    GLuint name = 0;
    gl->glGenRenderbuffers(1, &name);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, name);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

}  // namespace

TEST(GLRenderDestination, ExternalFramebufferWithoutTextureIsNeverAttachedOrDeleted) {
    auto* gl = openGLSuite();
    GLuint external = newFramebuffer();
    GLuint texture = kytest::createSolidTexture(4, 4, {1, 2, 3, 4});
    gl->glBindFramebuffer(GL_FRAMEBUFFER, external);
    // Stands in for a host that has already set up its own framebuffer; this attachment must
    // survive all that follows.
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    {
        // Started after the host's framebuffer and texture were made, so the counts cover just
        // what the destination itself does.
        GLCallCounter counter;
        {
            // The ownership flag is true here, yet with a framebuffer given and no texture there
            // is nothing the destination may delete.
            GLRenderDestination destination(8, 6, -1, true, static_cast<int>(external));
            EXPECT_TRUE(destination.isExternal());
            EXPECT_EQ(GLRenderDestination::kNoTexture, destination.texture(true).id());
            destination.bind();
            EXPECT_EQ(external, kytest::boundFramebuffer());
            // The viewport takes the destination's 8x6 size, not the 4x4 size of the host's
            // texture.
            EXPECT_EQ((std::array<int, 4>{0, 0, 8, 6}), kytest::viewport());
            // The host's attachment stays as it was.
            EXPECT_EQ(texture, kytest::attachedName(GL_COLOR_ATTACHMENT0));
        }
        EXPECT_EQ(0u, counter.deleted(GLCallCounter::Framebuffer));
        EXPECT_EQ(0u, counter.created(GLCallCounter::Texture));
    }
    EXPECT_TRUE(gl->glIsFramebuffer(external));
    // The host's framebuffer is still bound after the destination is gone, which is why this query
    // can read it without binding again.
    EXPECT_EQ(texture, kytest::attachedName(GL_COLOR_ATTACHMENT0));
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &external);
    kytest::deleteTexture(texture);
}

TEST(GLRenderDestination, GivenTextureIsAttachedAtFirstBindAndDeletedOnlyWhenOwned) {
    auto* gl = openGLSuite();
    for (bool owns : {true, false}) {
        GLuint texture = kytest::createSolidTexture(4, 4, {9, 9, 9, 9});
        uint32_t fbo = 0;
        {
            GLRenderDestination destination(4, 4, static_cast<int>(texture), owns, -1);
            fbo = destination.fbo();
            // Bound directly through GL, because the destination's own bind would attach the
            // texture and hide the state this check is after.
            gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            EXPECT_EQ(0u, kytest::attachedName(GL_COLOR_ATTACHMENT0)) << "nothing attached before the bind";
            gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
            destination.bind();
            EXPECT_EQ(texture, kytest::attachedName(GL_COLOR_ATTACHMENT0));
            EXPECT_EQ((kytest::Rgba{9, 9, 9, 9}), kytest::readPixel(1, 1));
            EXPECT_EQ(GLTexture(texture, false), destination.texture(false));
        }
        EXPECT_EQ(0u, kytest::boundFramebuffer()) << "deleting the bound framebuffer binds 0 first";
        EXPECT_FALSE(gl->glIsFramebuffer(fbo));
        // When owned, the texture must be gone, so both sides are false; when lent, it must still
        // exist and the test deletes it below.
        EXPECT_EQ(!owns, static_cast<bool>(gl->glIsTexture(texture))) << "owns " << owns;
        if (!owns) kytest::deleteTexture(texture);
    }
}

TEST(GLRenderDestination, OwnTextureWhenNoneGivenAndDetachReattaches) {
    GLCallCounter counter;
    {
        // With no texture given the destination makes its own, and deletes it even though the
        // ownership flag is false: that flag concerns a texture passed in.
        GLRenderDestination destination(4, 2, -1, false, -1);
        const GLTexture texture = destination.texture(true);  // never bound: nothing to detach
        EXPECT_NE(0u, texture.id());
        EXPECT_FALSE(texture.isFlipped());
        destination.bind();
        EXPECT_EQ(texture.id(), kytest::attachedName(GL_COLOR_ATTACHMENT0));
        // Asking with true also detaches the texture, so it can be sampled without still being the
        // colour attachment of the bound framebuffer. The checks below see attachment 0 until the
        // next bind puts it back.
        EXPECT_EQ(texture, destination.texture(true));
        EXPECT_EQ(destination.fbo(), kytest::boundFramebuffer()) << "detaching keeps the binding";
        EXPECT_EQ(0u, kytest::attachedName(GL_COLOR_ATTACHMENT0));
        destination.bind();
        EXPECT_EQ(texture.id(), kytest::attachedName(GL_COLOR_ATTACHMENT0));

        // A replacement texture: the owned one goes, the new one is the caller's.
        GLuint replacement = kytest::createSolidTexture(4, 2, {0, 0, 0, 0});
        // The last argument asks for the attachment to happen now, so the replacement shows up
        // without another bind. The destination is already bound at this point.
        destination.setTexture(replacement, false, true);
        EXPECT_FALSE(counter.isLive(GLCallCounter::Texture, texture.id()));
        EXPECT_EQ(replacement, kytest::attachedName(GL_COLOR_ATTACHMENT0));
        destination.setTexture(texture.id(), false, false);
        EXPECT_EQ(replacement, kytest::attachedName(GL_COLOR_ATTACHMENT0)) << "attached at the next bind";
        destination.bind();
        kytest::deleteTexture(replacement);
    }
    EXPECT_EQ(0u, counter.liveTotal());
}

TEST(GLRenderDestination, IncompleteFramebufferIsReportedAndStillBound) {
    kytest::LogCapture log;
    // A 0x0 destination gets a texture without any texels, which GL cannot accept as a complete
    // colour attachment.
    GLRenderDestination destination(0, 0, -1, true, -1);
    destination.bind();
    // The message ends with the framebuffer name, so for name 3 it reads "framebuffer
    // incomplete:3". One bind must log it exactly once.
    EXPECT_EQ(1u, log.count("framebuffer incomplete:" + std::to_string(destination.fbo())));
    EXPECT_EQ(destination.fbo(), kytest::boundFramebuffer());
}

TEST(GLRenderDestination, ExtraAttachments) {
    auto* gl = openGLSuite();
    GLuint first = newRenderbuffer(GL_STENCIL_INDEX8, 4, 4);
    GLuint second = newRenderbuffer(GL_STENCIL_INDEX8, 4, 4);
    GLuint depth = newRenderbuffer(GL_DEPTH_COMPONENT16, 4, 4);
    {
        GLRenderDestination destination(4, 4);
        GLRenderDestination other(4, 4);
        // The attachment queries below read the bound framebuffer, so this one has to be bound
        // before anything is attached.
        destination.bind();
        destination.detach(GLRenderDestination::Attachment::Stencil);  // nothing there: nothing happens
        destination.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(first), false);
        EXPECT_EQ(first, kytest::attachedName(GL_STENCIL_ATTACHMENT));
        // Attaching to an occupied point replaces what was there; no detach is needed in between.
        destination.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(second), false);
        EXPECT_EQ(second, kytest::attachedName(GL_STENCIL_ATTACHMENT));
        destination.attach(GLRenderDestination::Attachment::Depth, static_cast<int32_t>(depth), false);

        // Binding the other destination makes the next two queries read the copy and not the
        // source.
        other.bind();
        other.copyAttachments(destination);
        EXPECT_EQ(second, kytest::attachedName(GL_STENCIL_ATTACHMENT));
        EXPECT_EQ(depth, kytest::attachedName(GL_DEPTH_ATTACHMENT));

        destination.bind();
        // Detaching names a single point: the stencil goes to 0 while the depth buffer stays.
        destination.detach(GLRenderDestination::Attachment::Stencil);
        EXPECT_EQ(0u, kytest::attachedName(GL_STENCIL_ATTACHMENT));
        EXPECT_EQ(depth, kytest::attachedName(GL_DEPTH_ATTACHMENT));
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Extra attachments belong to their lenders.
    EXPECT_TRUE(gl->glIsRenderbuffer(first));
    EXPECT_TRUE(gl->glIsRenderbuffer(second));
    EXPECT_TRUE(gl->glIsRenderbuffer(depth));
    // The destinations are gone by now and the lent renderbuffers are still alive, so the test
    // deletes them itself.
    const GLuint names[] = {first, second, depth};
    gl->glDeleteRenderbuffers(3, names);
}

TEST(GLFrameBufferManager, PushAndPopRestoreFramebufferAndViewport) {
    GLFrameBufferManager frameBuffers;
    GLRenderDestination a(8, 4);
    GLRenderDestination b(2, 3);
    // Popping an empty stack returns null and is not an error; the same holds at the end, after
    // the last destination is gone.
    EXPECT_EQ(nullptr, frameBuffers.pop());
    EXPECT_EQ(nullptr, frameBuffers.current());
    // Pushing also binds. Two different sizes are used so that the viewport shows which
    // destination is in effect: 2x3 for b, 8x4 for a.
    frameBuffers.push(&a);
    frameBuffers.push(&b);
    EXPECT_EQ(&b, frameBuffers.current());
    EXPECT_EQ(b.fbo(), kytest::boundFramebuffer());
    EXPECT_EQ((std::array<int, 4>{0, 0, 2, 3}), kytest::viewport());
    // Returns the destination taken off and binds the one beneath it, so a's framebuffer and 8x4
    // viewport are back without a call on a.
    EXPECT_EQ(&b, frameBuffers.pop());
    EXPECT_EQ(a.fbo(), kytest::boundFramebuffer());
    EXPECT_EQ((std::array<int, 4>{0, 0, 8, 4}), kytest::viewport());
    EXPECT_EQ(&a, frameBuffers.pop());
    // With nothing left beneath, framebuffer 0 is bound. There is no destination to take a size
    // from, so the 8x4 viewport remains.
    EXPECT_EQ(0u, kytest::boundFramebuffer());
    EXPECT_EQ((std::array<int, 4>{0, 0, 8, 4}), kytest::viewport()) << "the viewport is left as it was";
    EXPECT_EQ(nullptr, frameBuffers.pop());
    EXPECT_EQ(0u, frameBuffers.depth());
}

TEST(GLFrameBufferManager, StencilBuffersArePooledBySize) {
    GLCallCounter counter;
    {
        GLFrameBufferManager frameBuffers;
        StencilBuffer* buffer = frameBuffers.acquireStencilBuffer(1920, 1080);
        EXPECT_TRUE(buffer->matches(1920, 1080));
        EXPECT_TRUE(counter.isLive(GLCallCounter::Renderbuffer, buffer->id()));
        frameBuffers.releaseStencilBuffer(buffer);
        // Releasing the same buffer twice, or null, must leave a single pool entry. A duplicate
        // entry would let two later callers receive the same buffer.
        frameBuffers.releaseStencilBuffer(buffer);
        frameBuffers.releaseStencilBuffer(nullptr);
        EXPECT_EQ(1u, frameBuffers.pooledStencilBuffers());
        // The same size returns the same object and empties the pool, so nothing new is created.
        EXPECT_EQ(buffer, frameBuffers.acquireStencilBuffer(1920, 1080));
        EXPECT_EQ(0u, frameBuffers.pooledStencilBuffers());
        frameBuffers.releaseStencilBuffer(buffer);
        // Another size does not match the pooled buffer, so a second one is made and the first
        // stays in the pool. Three acquisitions thus create two renderbuffers.
        StencilBuffer* other = frameBuffers.acquireStencilBuffer(1280, 720);
        EXPECT_NE(buffer, other);
        EXPECT_EQ(1u, frameBuffers.pooledStencilBuffers());
        EXPECT_EQ(2u, counter.created(GLCallCounter::Renderbuffer));
        frameBuffers.releaseStencilBuffer(other);
    }
    EXPECT_EQ(0u, counter.liveTotal()) << "the manager deletes its pooled buffers";
}

TEST(GLFrameBufferManager, EveryNameMadeIsDeletedAndOthersDestinationsStayTheirs) {
    GLCallCounter counter;
    // Made after the counter, so its names enter the totals, and held outside the manager, which
    // must not delete it.
    auto foreign = std::make_unique<GLRenderDestination>(4, 4);
    {
        GLFrameBufferManager frameBuffers;
        frameBuffers.push(foreign.get());
        // The manager creates this destination and owns it, unlike the one pushed above, which it
        // merely borrows.
        GLRenderDestination* made = frameBuffers.pushNew(16, 8);
        EXPECT_EQ(16, made->width());
        EXPECT_EQ(made->fbo(), kytest::boundFramebuffer());
        GLRenderDestination* kept = frameBuffers.pushNew(2, 2);
        // Passing false hands ownership to the caller, who has to delete the destination.
        EXPECT_EQ(kept, frameBuffers.pop(false));
        delete kept;  // popped without destroying: the caller's
        // Passing true destroys the popped destination, the 16x8 one, so its pointer is compared
        // with null and not used again.
        EXPECT_NE(nullptr, frameBuffers.pop(true));
        frameBuffers.pushNew(4, 4);
        // Taken and given back straight away, so that a pooled buffer is left for the manager's
        // destructor to delete.
        frameBuffers.releaseStencilBuffer(frameBuffers.acquireStencilBuffer(4, 4));
        // Abandoned mid-frame: the manager's own destination and the foreign one stay on the stack.
    }
    EXPECT_TRUE(openGLSuite()->glIsFramebuffer(foreign->fbo())) << "the pusher's destination survives";
    // Released before the counts are compared; otherwise its own framebuffer and texture would
    // still be live.
    foreign.reset();
    EXPECT_EQ(counter.created(GLCallCounter::Texture), counter.deleted(GLCallCounter::Texture));
    EXPECT_EQ(counter.created(GLCallCounter::Framebuffer), counter.deleted(GLCallCounter::Framebuffer));
    EXPECT_EQ(counter.created(GLCallCounter::Renderbuffer), counter.deleted(GLCallCounter::Renderbuffer));
    EXPECT_EQ(0u, counter.liveTotal());
}
