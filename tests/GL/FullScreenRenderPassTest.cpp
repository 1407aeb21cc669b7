/*
 * Renders small textures through a full-screen pass and compares the pixels read back with values
 * worked out on the CPU. The first two tests draw into a destination that the test binds itself,
 * covering the copy and composite modes and then the flip. The next two hand the pass a texture or
 * framebuffer to draw into and check that the earlier binding comes back. The last one counts GL
 * names to show when programs are built and freed. Where a call counter is used, it is created
 * before the objects it has to count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/TimeUnit.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLPixels.h"

using namespace KYVideoEngine::Core;
using kytest::GLCallCounter;
using kytest::Rgba;

namespace {

// Source over background, unpremultiplied; transparent black where neither
// covers the pixel.
Rgba compositeOver(Rgba source, const Color& background) {
    // Alphas combine as f = sa + a * (1 - sa), and the background colour then weighs 1 - sa / f.
    // For {0, 255, 0, 128} over (0.2, 0.4, 0.6, 0.5), f is about 0.751 and sa / f about 0.668,
    // which gives colour channels 17, 204 and 51.
    const float sa = source[3] / 255.0f;
    const float f = sa + background.a() * (1.0f - sa);
    // f is zero when both alphas are zero, and sa / f below would then be 0 / 0. The source colour
    // is dropped too: {0, 0, 255, 0} over a clear background becomes {0, 0, 0, 0}.
    if (f <= 0.0f) return {0, 0, 0, 0};
    const float bg[3] = {background.r(), background.g(), background.b()};
    Rgba out{};
    for (int c = 0; c < 3; ++c) {
        const float s = source[c] / 255.0f;
        // The two source terms in the inner bracket add up to s, since their weights are 1 - a and
        // a. What remains is a plain mix of bg and s by sa / f.
        const float v = (1.0f - sa / f) * bg[c] + sa / f * ((1.0f - background.a()) * s + background.a() * s);
        out[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    out[3] = static_cast<uint8_t>(std::lround(f * 255.0f));
    return out;
}

// Two steps of tolerance per channel absorb rounding differences between the GPU and the CPU
// model. EXPECT does not stop the loop, so each wrong channel is reported.
void expectNear(Rgba expected, Rgba actual, const std::string& what) {
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(expected[c], actual[c], 2) << what << " channel " << c;
    }
}

// The last pixel is fully transparent but still carries blue. A plain copy has to keep that 255,
// while compositing has to ignore it.
const std::vector<Rgba> kInput = {{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};

// Flattens the pixels to four bytes each in channel order, so the four entries of kInput become
// the 16 bytes of a 4x1 texture.
std::vector<uint8_t> bytes(const std::vector<Rgba>& pixels) {
    std::vector<uint8_t> out;
    for (const Rgba& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(FullScreenRenderPass, PlainCopyAndCompositeOverBackground) {
    const uint32_t input = kytest::createTexture(4, 1, bytes(kInput));
    GLRenderDestination target(4, 1);
    const struct {
        bool plain;
        Color background;
    } cases[] = {
        {true, Color(0.0f, 0.0f, 0.0f, 1.0f)},
        {false, Color(0.0f, 0.0f, 0.0f, 1.0f)},
        {false, Color(0.0f, 0.0f, 0.0f, 0.0f)},  // both transparent: no 0 / 0
        {false, Color(0.2f, 0.4f, 0.6f, 0.5f)},
    };
    for (const auto& c : cases) {
        FullScreenRenderPass pass(nullptr);
        EXPECT_FALSE(pass.hasExternalTarget());
        pass.setPlainCopy(c.plain);
        pass.setBackgroundColor(c.background);
        target.bind();
        // Blending is switched on before the draw, so finding it off afterwards shows that the
        // pass disabled it and not that it was off from the start.
        openGLSuite()->glEnable(GL_BLEND);
        pass.render(GLTexture(input, false), TimeUnit());
        EXPECT_FALSE(openGLSuite()->glIsEnabled(GL_BLEND)) << "blending is left disabled";
        EXPECT_EQ(target.fbo(), kytest::boundFramebuffer());
        for (int x = 0; x < 4; ++x) {
            // The copy has to reproduce the input whatever the background is; only the composite
            // cases go through the CPU model.
            const Rgba expected = c.plain ? kInput[x] : compositeOver(kInput[x], c.background);
            expectNear(expected, kytest::readPixel(x, 0),
                       std::string(c.plain ? "copy" : "composite") + " pixel " + std::to_string(x));
        }
    }
    // Over opaque black a transparent pixel turns opaque black, an opaque one stays.
    EXPECT_EQ((Rgba{0, 0, 0, 255}), compositeOver(kInput[0], Color(0, 0, 0, 1)));
    // Here sa and f are both 1, so the background weighs 1 - 1 / 1 = 0 and the source comes out
    // unchanged.
    EXPECT_EQ(kInput[1], compositeOver(kInput[1], Color(0, 0, 0, 1)));
    kytest::deleteTexture(input);
}

// Plain copy keeps the colours exact, so a single pixel is enough to tell which way up the picture
// was drawn.
TEST(FullScreenRenderPass, FlipsWhenExactlyOneOfPassAndInputIsFlipped) {
    // Bottom row red, top row green.
    const uint32_t input = kytest::createTexture(1, 2, {255, 0, 0, 255, 0, 255, 0, 255});
    GLRenderDestination target(1, 2);
    for (bool passFlip : {false, true}) {
        for (bool inputFlipped : {false, true}) {
            FullScreenRenderPass pass(nullptr, passFlip);
            pass.setPlainCopy(true);
            EXPECT_EQ(passFlip, pass.isFlipped());
            target.bind();
            pass.render(GLTexture(input, inputFlipped), TimeUnit());
            // Two flips cancel out. With both true nothing is mirrored and green is read at row 1,
            // where it was uploaded; with one true it moves to row 0.
            const bool mirrored = passFlip != inputFlipped;
            EXPECT_EQ((Rgba{0, 255, 0, 255}), kytest::readPixel(0, mirrored ? 0 : 1))
                << "pass flip " << passFlip << ", input flipped " << inputFlipped;
        }
    }
    kytest::deleteTexture(input);
}

TEST(FullScreenRenderPass, ExternalTargetTextureIsClearedDrawnAndNotOwned) {
    GLCallCounter counter;
    const uint32_t input = kytest::createSolidTexture(4, 4, {10, 20, 30, 255});
    // Both targets start filled with 99, a value the input does not contain, so reading {10, 20,
    // 30, 255} later proves that the pass drew there.
    const uint32_t first = kytest::createSolidTexture(4, 4, {99, 99, 99, 99});
    const uint32_t second = kytest::createSolidTexture(4, 4, {99, 99, 99, 99});
    // Smaller than the 4x4 targets and bound before the draw, so the pass has a different
    // framebuffer to return to.
    GLRenderDestination bound(2, 2);
    auto pass = std::make_unique<FullScreenRenderPass>(nullptr, false, static_cast<int>(first), -1);
    pass->setWidth(4);
    pass->setHeight(4);
    pass->setPlainCopy(true);
    ASSERT_TRUE(pass->hasExternalTarget());
    // The destination around the given texture is made by the first render; until then there is
    // none to return.
    EXPECT_EQ(nullptr, pass->destination());
    bound.bind();
    pass->render(GLTexture(input, false), TimeUnit());
    EXPECT_EQ(bound.fbo(), kytest::boundFramebuffer()) << "the framebuffer bound before is bound again";
    ASSERT_NE(nullptr, pass->destination());
    EXPECT_EQ(GLTexture(first, false), pass->outputTexture());
    {
        // Wraps the texture without owning it, so the texture outlives this reader. Pixel (3, 3)
        // is the far corner and lies outside a 2x2 area, so a draw sized by the bound target would
        // miss it.
        GLRenderDestination reader(4, 4, static_cast<int>(first), false, -1);
        reader.bind();
        EXPECT_EQ((Rgba{10, 20, 30, 255}), kytest::readPixel(3, 3));
    }

    // A later target texture is drawn into and reported.
    pass->setTargetTexture(static_cast<int>(second));
    // The new texture is reported at once, before anything has been rendered into it.
    EXPECT_EQ(GLTexture(second, false), pass->outputTexture());
    bound.bind();
    pass->render(GLTexture(input, false), TimeUnit());
    {
        GLRenderDestination reader(4, 4, static_cast<int>(second), false, -1);
        reader.bind();
        EXPECT_EQ((Rgba{10, 20, 30, 255}), kytest::readPixel(0, 0));
    }

    // Drawing into the current target instead.
    const uint32_t other = kytest::createSolidTexture(2, 2, {0, 0, 0, 0});
    {
        GLRenderDestination current(2, 2, static_cast<int>(other), false, -1);
        current.bind();
        // From here the pass draws into whatever is bound, so the result must land in the 2x2
        // texture and not in the second target.
        pass->setUseCurrentTarget(true);
        pass->render(GLTexture(input, false), TimeUnit());
        EXPECT_EQ((Rgba{10, 20, 30, 255}), kytest::readPixel(1, 1));
    }
    // The pass is destroyed before the checks, because its destructor is where a wrongly owned
    // texture would be deleted.
    pass.reset();
    EXPECT_TRUE(counter.isLive(GLCallCounter::Texture, first));
    EXPECT_TRUE(counter.isLive(GLCallCounter::Texture, second));
    for (uint32_t texture : {input, first, second, other}) kytest::deleteTexture(texture);
}

TEST(FullScreenRenderPass, HostDefaultFramebufferIsTargetedAndNeverDeleted) {
    GLCallCounter counter;
    const uint32_t input = kytest::createSolidTexture(2, 2, {1, 2, 3, 4});
    {
        // Framebuffer 0 is a real target here, unlike the -1 used above for no framebuffer. There
        // is no texture behind it, so the output texture stays empty.
        FullScreenRenderPass pass(nullptr, false, 0, 0);
        ASSERT_TRUE(pass.hasExternalTarget());
        GLRenderDestination bound(2, 2);
        bound.bind();
        pass.render(GLTexture(input, false), TimeUnit());
        ASSERT_NE(nullptr, pass.destination());
        EXPECT_EQ(0u, pass.destination()->fbo());
        EXPECT_TRUE(pass.destination()->isExternal());
        EXPECT_EQ(GLTexture(), pass.outputTexture());
        EXPECT_EQ(bound.fbo(), kytest::boundFramebuffer());
    }
    kytest::deleteTexture(input);
    EXPECT_EQ(0u, counter.liveTotal());
    EXPECT_EQ(counter.created(GLCallCounter::Framebuffer), counter.deleted(GLCallCounter::Framebuffer));
}

TEST(FullScreenRenderPass, SwitchingModesKeepsBothProgramsAndReleaseFreesEverything) {
    GLCallCounter counter;
    const uint32_t input = kytest::createSolidTexture(2, 2, {1, 2, 3, 255});
    {
        GLRenderDestination target(2, 2);
        FullScreenRenderPass pass(nullptr);
        // Six frames alternate between the modes, three of each, so a program rebuilt on every
        // switch would push the link count above two.
        for (int frame = 0; frame < 6; ++frame) {
            pass.setPlainCopy(frame % 2 == 0);
            target.bind();
            pass.render(GLTexture(input, false), TimeUnit());
        }
        EXPECT_EQ(2u, counter.links()) << "one program per mode, never rebuilt";
        pass.release();
        EXPECT_EQ(2u, counter.live(GLCallCounter::Texture)) << "only the input and the target remain";
        EXPECT_EQ(0u, counter.live(GLCallCounter::Program));
        EXPECT_EQ(0u, counter.live(GLCallCounter::Buffer));
        target.bind();
        // Frame 5 left the pass in composite mode, so one program is linked again and the count
        // goes from 2 to 3. The input is opaque, so compositing returns its colour unchanged.
        pass.render(GLTexture(input, false), TimeUnit());
        EXPECT_EQ(3u, counter.links()) << "made again on demand";
        EXPECT_EQ((Rgba{1, 2, 3, 255}), kytest::readPixel(0, 0));
        pass.render(GLTexture(0, false), TimeUnit());  // no input: nothing drawn
    }
    kytest::deleteTexture(input);
    EXPECT_EQ(0u, counter.liveTotal());
}
