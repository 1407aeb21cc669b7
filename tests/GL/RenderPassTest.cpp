/*
 * Checks how a render pass runs one frame: render calls update, then draw, and the pass holds its
 * input and output textures while draw runs and gives them up afterwards. A recording subclass
 * notes what it sees inside draw, so that state can be compared with what is left once render
 * returns. A GLFrameBufferManager is not handed to the pass, so whether one is alive in the test
 * is part of the setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/RenderPass.h"
#include "tests/support/GLPixels.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// Records the frame of steps that render runs.
class RecordingPass : public RenderPass {
public:
    using RenderPass::RenderPass;

    void update(const TimeUnit& /*time*/) override { steps.push_back("update"); }
    void draw(GLTexture input, const TimeUnit& /*time*/) override {
        steps.push_back("draw");
        drawnInput = input;
        inputDuringDraw = inputTexture();
        outputDuringDraw = outputTexture();
        boundDuringDraw = kytest::boundFramebuffer();
    }

    std::vector<std::string> steps;
    // Copied inside draw because render clears the textures of the pass before it returns; asking
    // the pass later gives empty ones.
    GLTexture drawnInput;
    GLTexture inputDuringDraw;
    GLTexture outputDuringDraw;
    uint32_t boundDuringDraw = 0;
};

}  // namespace

TEST(RenderPass, SizeWithoutOwnerIsTheOwnSizeScaledOrNot) {
    RecordingPass pass(nullptr, false, 1000, 500);
    EXPECT_EQ(1000, pass.width(true));
    EXPECT_EQ(1000, pass.width(false));
    EXPECT_EQ(500, pass.height(true));
    EXPECT_EQ(500, pass.height(false));
    pass.setWidth(640);
    // Zero is stored as given, not replaced by a default.
    pass.setHeight(0);
    EXPECT_EQ(640, pass.width(true));
    EXPECT_EQ(0, pass.height(false));
    EXPECT_EQ(nullptr, pass.owner());
    EXPECT_FALSE(pass.isAnimated());

    pass.setOffscreen(true);
    RecordingPass copy(pass);
    EXPECT_EQ(640, copy.width(false));
    EXPECT_TRUE(copy.isOffscreen());
    // Nothing has been rendered yet, so copying alone must not make a destination.
    EXPECT_EQ(nullptr, copy.destination());
}

TEST(RenderPass, NonOffscreenPassDrawsIntoTheBoundTargetAndLeavesTheStackAlone) {
    GLFrameBufferManager frameBuffers;
    GLRenderDestination target(4, 4);
    frameBuffers.push(&target);
    // A size of 0 by 0 does no harm here: without the offscreen flag the pass makes no target of
    // its own and draws into the bound 4 by 4 one.
    RecordingPass pass(nullptr, false, 0, 0);
    const GLTexture input(42, true);
    pass.render(input, TimeUnit());
    EXPECT_EQ((std::vector<std::string>{"update", "draw"}), pass.steps);
    EXPECT_EQ(input, pass.drawnInput);
    EXPECT_EQ(input, pass.inputDuringDraw);
    EXPECT_EQ(input, pass.outputDuringDraw) << "a pass that is not offscreen outputs its input";
    EXPECT_EQ(target.fbo(), pass.boundDuringDraw);
    EXPECT_EQ(GLTexture(), pass.inputTexture());
    EXPECT_EQ(GLTexture(), pass.outputTexture());
    EXPECT_EQ(nullptr, pass.destination());
    EXPECT_EQ(1u, frameBuffers.depth());
    EXPECT_EQ(&target, frameBuffers.current());
    EXPECT_EQ(target.fbo(), kytest::boundFramebuffer());
    frameBuffers.pop();
}

TEST(RenderPass, OffscreenPassWithoutFrameBufferManagerSkipsWithOneWarning) {
    kytest::LogCapture log;
    RecordingPass pass(nullptr, true, 8, 8);
    pass.render(GLTexture(1, false), TimeUnit());
    // The second render shows that the warning does not come back with the next frame.
    pass.render(GLTexture(1, false), TimeUnit());
    EXPECT_TRUE(pass.steps.empty());
    EXPECT_EQ(nullptr, pass.destination());
    EXPECT_EQ(GLTexture(), pass.outputTexture());
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("[WARN]"));
    // Releasing a pass that never got a destination must work too.
    pass.release();
    EXPECT_EQ(nullptr, pass.destination());
}
