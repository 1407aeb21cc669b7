// Layer masks in pixels, drawn by the composition: the shape of each frame
// of a mask data file, inverted masks, the stencil a mask writes (its own or
// one lent to it), and adjustment layers limited to their mask's shape.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/MaskRender.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Shape/Shape.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/InvertEffect.h"

using namespace KYVideoEngine::Core;
using kytest::DrawTestRoot;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kCyan{0, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

struct Box {
    int x, y, w, h;
    // Pixel centres strictly inside.
    bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    // More than one pixel away from the box: beyond an anti-aliased edge.
    bool farFrom(int px, int py) const { return px < x - 1 || px > x + w || py < y - 1 || py > y + h; }
};

// One closed rectangle contour in the shape JSON.
std::string boxJson(const Box& b) {
    const auto point = [](int x, int y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; };
    const std::string p[4] = {point(b.x, b.y), point(b.x + b.w, b.y), point(b.x + b.w, b.y + b.h),
                              point(b.x, b.y + b.h)};
    std::string lines;
    for (int i = 0; i < 4; ++i) lines += (i ? ", [" : "[") + p[i] + ", " + p[(i + 1) % 4] + "]";
    return R"([{"lines": [)" + lines + "]}]";
}

// Every pixel of the last frame against what is expected there, except
// those for which the expectation returns false.
void expectPixels(const DrawTestRoot& t, const std::function<bool(int, int, Rgba&)>& expected) {
    int wrong = 0;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            Rgba want{};
            if (!expected(x, y, want)) continue;
            const auto near = rgbaNear(t.pixel(x, y), want);
            if (!near && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << near.message();
        }
    }
    EXPECT_EQ(wrong, 0);
}

class LayerMaskDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    // Loads a "mask" value into the layer as a composition would, reading
    // data files from the template's folder.
    void loadMask(RenderAVLayer* layer, const std::string& maskJson) {
        rapidjson::Document document;
        document.Parse((R"({"mask": )" + maskJson + "}").c_str());
        ASSERT_FALSE(document.HasParseError()) << maskJson;
        layer->load(document, &mTemplate.config());
        ASSERT_NE(layer->mask(), nullptr);
    }

    kytest::GraphTestTemplate mTemplate;
};

TEST_F(LayerMaskDraw, EachFrameShowsItsShapeOfTheDataFile) {
    const Box boxes[] = {{2, 2, 8, 8}, {14, 2, 8, 8}, {26, 2, 8, 8}};
    mTemplate.writeData("steps.json", R"({"index": 10, "data": [)" + boxJson(boxes[0]) + ", " +
                                          boxJson(boxes[1]) + ", " + boxJson(boxes[2]) + "]}");
    DrawTestRoot t(40, 12);
    t.solid("red", 40, 12, kRed);
    RenderAVLayer* layer = t.layer("red");
    loadMask(layer, R"("steps.json")");
    EXPECT_EQ(layer->mask()->firstFrame(), 10);
    // Up to the first frame the first shape, then one shape a frame, the
    // last one holding after the list.
    const struct {
        int64_t frame;
        int shown;
    } frames[] = {{0, 0}, {10, 0}, {11, 1}, {12, 2}, {13, 2}, {40, 2}};
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << f.frame);
        t.renderFrame(f.frame);
        expectPixels(t, [&](int x, int y, Rgba& want) {
            const Box& shown = boxes[f.shown];
            if (shown.holds(x, y)) {
                want = kRed;
                return true;
            }
            want = kClear;
            return shown.farFrom(x, y);
        });
    }
}

TEST_F(LayerMaskDraw, ARectangleMaskKeepsTheLayerInsideAndNothingBeyondItsFringe) {
    // The layer is moved: the shape is in the layer's own pixels.
    const Box box{5, 4, 13, 9};
    const int dx = 6, dy = 3;
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        DrawTestRoot t(32, 24);
        t.solid("red", 24, 18, kRed);
        RenderAVLayer* layer = t.layer("red", dx, dy);
        loadMask(layer, "[" + boxJson(box) + "]");
        layer->setMaskInverted(inverted);
        t.renderFrame();
        const Box placed{box.x + dx, box.y + dy, box.w, box.h};
        const Box picture{dx, dy, 24, 18};
        // RGB is not checked where the alpha is 0: the cover writes the
        // brush colour without alpha around the shape.
        expectPixels(t, [&](int x, int y, Rgba& want) {
            want = kClear;
            if (!picture.holds(x, y)) return true;
            const bool inside = placed.holds(x, y);
            if (inside != inverted) want = kRed;
            if (!inverted) return inside || placed.farFrom(x, y);
            // Inverted, the fringe lies on the inner side of the edge.
            return !inside || Box{placed.x + 1, placed.y + 1, placed.w - 2, placed.h - 2}.holds(x, y);
        });
    }
}

TEST_F(LayerMaskDraw, AnInvertedMaskCoveringTheWholeLayerShowsNothing) {
    DrawTestRoot t(16, 16);
    t.solid("red", 16, 16, kRed);
    t.solid("green", 16, 16, kGreen);
    t.layer("green");
    RenderAVLayer* layer = t.layer("red");
    loadMask(layer, "[" + boxJson({-4, -4, 24, 24}) + "]");
    layer->setMaskInverted(true);
    t.renderFrame();
    expectPixels(t, [](int, int, Rgba& want) {
        want = kGreen;
        return true;
    });
}

// A mask pass on its own: with a lent stencil that one is attached while
// drawing and holds the shape afterwards, and no own buffer is taken.
TEST_F(LayerMaskDraw, ALentStencilIsUsedInPlaceOfTheMasksOwn) {
    DrawTestRoot t(16, 16);
    t.solid("red", 16, 16, kRed);
    RenderAVLayer* layer = t.layer("red");
    const uint32_t red = kytest::createSolidTexture(16, 16, kRed);
    Shape square;
    square.rect(4, 4, 8, 8);
    MaskRender mask(layer);
    mask.setPaths({&square}, false);
    StencilBuffer lent(16, 16);
    GLRenderDestination probe(16, 16);
    OpenGLSuite* gl = openGLSuite();
    // The stencil bytes of the lent buffer, rows from the bottom.
    const auto lentStencil = [&] {
        probe.bind();
        probe.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(lent.id()), false);
        std::vector<uint8_t> bytes(16 * 16, 0xAB);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glReadPixels(0, 0, 16, 16, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, bytes.data());
        probe.detach(GLRenderDestination::Attachment::Stencil);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return bytes;
    };
    const auto stencilAt = [](const std::vector<uint8_t>& bytes, int x, int y) {
        return bytes[(15 - y) * 16 + x];
    };

    mask.setExternalStencil(static_cast<int>(lent.id()));
    mask.render(GLTexture(red, false), TimeUnit(int64_t{0}, 25.0));
    EXPECT_EQ(mask.stencilBuffer(), nullptr);
    std::vector<uint8_t> bytes = lentStencil();
    EXPECT_NE(stencilAt(bytes, 8, 8), 0);
    EXPECT_EQ(stencilAt(bytes, 1, 1), 0);
    EXPECT_EQ(stencilAt(bytes, 14, 8), 0);
    const std::vector<uint8_t> masked = kytest::readTexturePixels(mask.outputTexture().id(), 16, 16);
    EXPECT_EQ(masked[(8 * 16 + 8) * 4 + 3], 255);
    EXPECT_EQ(masked[(1 * 16 + 1) * 4 + 3], 0);
    // Given back after the draw.
    ASSERT_NE(mask.destination(), nullptr);
    mask.destination()->bind();
    EXPECT_EQ(kytest::attachedName(GL_STENCIL_ATTACHMENT), 0u);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Loan over: the mask takes a buffer of its own and leaves the lent one.
    probe.bind();
    probe.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(lent.id()), false);
    gl->glClearStencil(0);
    gl->glClear(GL_STENCIL_BUFFER_BIT);
    probe.detach(GLRenderDestination::Attachment::Stencil);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mask.clearExternalStencil();
    mask.render(GLTexture(red, false), TimeUnit(int64_t{0}, 25.0));
    ASSERT_NE(mask.stencilBuffer(), nullptr);
    EXPECT_TRUE(mask.stencilBuffer()->matches(16, 16));
    EXPECT_EQ(lentStencil(), std::vector<uint8_t>(16 * 16, 0));
    EXPECT_EQ(kytest::readTexturePixels(mask.outputTexture().id(), 16, 16), masked);
    kytest::deleteTexture(red);
}

class AdjustmentMaskDraw : public LayerMaskDraw {
protected:
    // Red below, an inverting adjustment layer, a small green layer above.
    void build(DrawTestRoot& t) {
        t.solid("red", 32, 32, kRed);
        t.solid("green", 4, 4, kGreen);
        t.layer("red");
        adjustment = new RenderAdjustmentLayer(&t.root());
        t.place(adjustment);
        adjustment->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, adjustment));
        adjustment->setup();
        t.layer("green", 28, 28);
    }
    // Green at the top, else cyan where adjusted and red where not. The
    // stencil of an anti-aliased fill lies half a pixel inside the outline,
    // so the pixels along the inner side of the box's edges may go either
    // way; outside the box the stencil clips hard, with no fringe.
    void expectAdjusted(const DrawTestRoot& t, const Box& box, bool inside) {
        const Box core{box.x + 1, box.y + 1, box.w - 2, box.h - 2};
        expectPixels(t, [&](int x, int y, Rgba& want) {
            want = x >= 28 && y >= 28 ? kGreen : box.holds(x, y) == inside ? kCyan : kRed;
            return !box.holds(x, y) || core.holds(x, y);
        });
    }

    RenderAdjustmentLayer* adjustment = nullptr;
};

TEST_F(AdjustmentMaskDraw, AMaskedAdjustmentLayerAdjustsOnlyInsideItsShape) {
    DrawTestRoot t(32, 32);
    build(t);
    const Box box{6, 9, 14, 11};
    loadMask(adjustment, "[" + boxJson(box) + "]");
    // The mask takes the composition's size.
    EXPECT_EQ(adjustment->mask()->owner(), &t.root());
    for (int64_t frame : {0, 1}) {
        SCOPED_TRACE(frame);
        t.renderFrame(frame);
        expectAdjusted(t, box, true);
    }

    // Without paths the mask is off, and so is the stencil test: all of the
    // picture below is adjusted.
    adjustment->setMaskPaths({}, false);
    t.renderFrame(2);
    expectAdjusted(t, Box{-8, -8, 48, 48}, true);

    Shape other;
    other.rect(0, 0, 10, 32);
    adjustment->setMaskPaths({&other}, false);
    t.renderFrame(3);
    expectAdjusted(t, Box{0, 0, 10, 32}, true);
}

TEST_F(AdjustmentMaskDraw, AnInvertedMaskAdjustsOnlyOutsideItsShape) {
    DrawTestRoot t(32, 32);
    build(t);
    const Box box{6, 9, 14, 11};
    loadMask(adjustment, "[" + boxJson(box) + "]");
    adjustment->setMaskInverted(true);
    t.renderFrame();
    expectAdjusted(t, box, false);
}

}  // namespace
