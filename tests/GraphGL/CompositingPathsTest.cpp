// The ways a composition reaches the picture below a layer: straight onto
// the picture so far reading below by rectangle, Normal layers gathered by
// fixed-function blending, and the full copy of the picture so far that
// adjustment layers, layer styles and peels keep. Every composition is drawn
// through the default paths and through the full-copy reference switch and
// compared pixel by pixel; the pass counters show what each layer copied.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Render/GL/BlendModes.h"
#include "Render/GL/PixelRect.h"
#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Shape/Shape.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/InvertEffect.h"

using namespace KYVideoEngine::Core;
using kytest::DrawTestRoot;
using kytest::GLCallCounter;
using kytest::Rgba;

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 32;

// Colours and alphas that differ from pixel to pixel, so that a picture read
// from the wrong place shows; one column and one row fully transparent and
// one column opaque.
std::vector<uint8_t> pattern(int w, int h, int seed) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int alpha = x == 1 || y == h - 2 ? 0
                              : x == w - 1         ? 255
                                                   : 40 + (x * 29 + y * 13 + seed * 7) % 216;
            rgba.push_back(static_cast<uint8_t>((x * 37 + seed * 11) % 256));
            rgba.push_back(static_cast<uint8_t>((y * 53 + seed * 29) % 256));
            rgba.push_back(static_cast<uint8_t>(((x + y) * 17 + seed * 5) % 256));
            rgba.push_back(static_cast<uint8_t>(alpha));
        }
    }
    return rgba;
}

// A composition under test, drawn the same way by two roots.
using Build = std::function<void(DrawTestRoot&)>;

RenderAVLayer* patterned(DrawTestRoot& t, const std::string& key, int w, int h, float x, float y,
                         float opacity = 1.0f, int blend = 0, RenderComp* comp = nullptr) {
    t.picture(key, w, h, pattern(w, h, static_cast<int>(key.size()) * 3 + w));
    RenderAVLayer* layer = t.layer(key, x, y, comp);
    layer->setOpacityAt(opacity, 0);
    layer->setBlendMode(blend);
    return layer;
}

// A picture over all of the composition, partly transparent.
void background(DrawTestRoot& t) {
    patterned(t, "below", kWidth, kHeight, 0, 0, 0.9f);
}

// The largest difference of alpha or colour, in 1/255 steps; a colour
// counts as near when it is, straight or premultiplied (a faint pixel's
// straight colour carries little).
double distance(const Rgba& a, const Rgba& b) {
    double worst = std::abs(a[3] - b[3]);
    for (int c = 0; c < 3; ++c) {
        const double straight = std::abs(a[c] - b[c]);
        const double premultiplied = std::abs(a[c] * a[3] - b[c] * b[3]) / 255.0;
        worst = std::max(worst, std::min(straight, premultiplied));
    }
    return worst;
}

class CompositingPaths : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // Draws the frames through both roots and compares every pixel.
    void expectSameAsFullCopy(const Build& build, std::initializer_list<int64_t> frames = {0, 1, 2}) {
        DrawTestRoot reference(kWidth, kHeight);
        DrawTestRoot cheap(kWidth, kHeight);
        reference.root().setFullCopyCompositing(true);
        build(reference);
        build(cheap);
        for (int64_t frame : frames) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            reference.renderFrame(frame);
            cheap.renderFrame(frame);
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const Rgba want = reference.pixel(x, y), got = cheap.pixel(x, y);
                    if (distance(want, got) <= 1.0 + 1e-9 || ++wrong > 4) continue;
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): (" << int(got[0]) << ", "
                                  << int(got[1]) << ", " << int(got[2]) << ", " << int(got[3])
                                  << ") instead of (" << int(want[0]) << ", " << int(want[1]) << ", "
                                  << int(want[2]) << ", " << int(want[3]) << ")";
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
};

TEST_F(CompositingPaths, LayersOfEverySizeAndPlaceMatchTheFullCopy) {
    const struct {
        const char* name;
        Build build;
    } cases[] = {
        {"sizes down to one pixel and partly outside",
         [](DrawTestRoot& t) {
             background(t);
             patterned(t, "dot", 1, 1, 9, 7, 0.7f);
             patterned(t, "small", 7, 5, 3, 20, 0.6f);
             patterned(t, "outside", 30, 24, 25, 18, 0.8f);
             patterned(t, "left", 12, 12, -6, -4, 1.0f);
             // A Multiply one-pixel layer between the Normal ones.
             patterned(t, "dot2", 1, 1, 30, 3, 0.9f, 3);
             patterned(t, "after", 9, 9, 28, 1, 0.5f);
         }},
        {"opacity 0, 0.5 and 1 over one another",
         [](DrawTestRoot& t) {
             background(t);
             patterned(t, "zero", 20, 16, 4, 4, 0.0f);
             patterned(t, "half", 20, 16, 10, 8, 0.5f);
             patterned(t, "full", 20, 16, 16, 12, 1.0f);
         }},
        {"first layer over nothing, then others",
         [](DrawTestRoot& t) {
             patterned(t, "one", 14, 10, 2, 2, 0.5f);
             patterned(t, "two", 14, 10, 8, 6, 0.5f);
             patterned(t, "three", 14, 10, 14, 10, 0.7f, 3);
         }},
        {"rotated and scaled",
         [](DrawTestRoot& t) {
             background(t);
             RenderAVLayer* turned = patterned(t, "turned", 16, 12, 0, 0, 0.8f);
             turned->setTransformAt(Vec3(8, 6, 0), Vec3(14, 12, 0), Vec3(0, 0, 33), Vec3(1.3f, 0.7f, 1), 0);
             RenderAVLayer* grown = patterned(t, "grown", 10, 10, 0, 0, 0.6f);
             grown->setTransformAt(Vec3(0, 0, 0), Vec3(20, 4, 0), Vec3(0, 0, 0), Vec3(1.7f, 2.2f, 1), 0);
             RenderAVLayer* screen = patterned(t, "screen", 12, 12, 0, 0, 0.9f, 8);
             screen->setTransformAt(Vec3(6, 6, 0), Vec3(28, 20, 0), Vec3(0, 0, -50), Vec3(0.8f, 0.8f, 1), 0);
         }},
        {"moving between frames",
         [](DrawTestRoot& t) {
             background(t);
             RenderAVLayer* a = patterned(t, "a", 12, 10, 2, 2, 0.7f);
             a->setPositionAt(Vec3(26, 18, 0), 2);
             RenderAVLayer* b = patterned(t, "b", 12, 10, 24, 3, 0.6f);
             b->setPositionAt(Vec3(4, 16, 0), 2);
             RenderAVLayer* c = patterned(t, "c", 8, 8, 10, 10, 0.8f, 3);
             c->setPositionAt(Vec3(30, 2, 0), 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameAsFullCopy(c.build);
    }
}

TEST_F(CompositingPaths, EveryBlendModeMatchesTheFullCopy) {
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        SCOPED_TRACE(blendModeName(mode));
        expectSameAsFullCopy(
            [mode](DrawTestRoot& t) {
                background(t);
                patterned(t, "a", 18, 14, 3, 4, 0.8f, mode);
                RenderAVLayer* b = patterned(t, "b", 16, 12, 0, 0, 0.6f, mode);
                b->setTransformAt(Vec3(8, 6, 0), Vec3(22, 16, 0), Vec3(0, 0, 20), Vec3(1, 1, 1), 0);
            },
            {0, 1});
    }
}

TEST_F(CompositingPaths, MattesMasksAndWholePictureLayersMatchTheFullCopy) {
    kytest::GraphTestTemplate styles;
    const struct {
        const char* name;
        Build build;
    } cases[] = {
        {"track matte, used directly and rendered first",
         [](DrawTestRoot& t) {
             background(t);
             patterned(t, "normal", 10, 10, 1, 1, 0.7f);
             RenderAVLayer* matted = patterned(t, "matted", 24, 18, 6, 6, 0.9f);
             matted->setMatteMode(1);
             RenderAVLayer* matte = patterned(t, "matte", 20, 20, 10, 4);
             matte->setEnabled(false);
             RenderAVLayer* luma = patterned(t, "luma", 16, 16, 20, 14, 1.0f);
             luma->setMatteMode(4);
             RenderAVLayer* inverted = patterned(t, "lumaMatte", 20, 20, 18, 10);
             inverted->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, inverted));
             inverted->setEnabled(false);
             patterned(t, "top", 8, 8, 30, 2, 0.6f);
         }},
        {"masks, plain and inverted",
         [](DrawTestRoot& t) {
             background(t);
             Shape box;
             box.rect(3, 2, 9, 7);
             RenderAVLayer* plain = patterned(t, "plain", 16, 12, 2, 2, 0.8f);
             plain->setMaskPaths({&box}, false);
             RenderAVLayer* inverted = patterned(t, "inverted", 16, 12, 14, 10, 0.8f);
             inverted->setMaskPaths({&box}, false);
             inverted->setMaskInverted(true);
             patterned(t, "top", 10, 8, 20, 16, 0.5f);
         }},
        {"adjustment layers, whole and masked",
         [](DrawTestRoot& t) {
             background(t);
             patterned(t, "one", 14, 12, 2, 2, 0.8f);
             auto* adjust = new RenderAdjustmentLayer(&t.root());
             t.place(adjust);
             adjust->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, adjust));
             adjust->setOpacityAt(0.7f, 0);
             adjust->setup();
             patterned(t, "two", 14, 12, 10, 8, 0.6f);
             patterned(t, "three", 14, 12, 18, 14, 0.6f);
             auto* masked = new RenderAdjustmentLayer(&t.root());
             t.place(masked);
             masked->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, masked));
             Shape box;
             box.rect(8, 6, 20, 14);
             masked->setMaskPaths({&box}, false);
             masked->setMaskInverted(true);
             masked->setup();
             patterned(t, "four", 10, 10, 26, 2, 0.7f);
         }},
        {"a layer style between Normal layers",
         [&styles](DrawTestRoot& t) {
             background(t);
             patterned(t, "one", 14, 12, 2, 2, 0.8f);
             RenderAVLayer* styled = patterned(t, "styled", 14, 12, 10, 8, 0.7f);
             rapidjson::Document json;
             json.Parse(R"({"layerStyles": [{"name": "solidFill/enabled", "data": [0, 0, 1, 0, 1]}]})");
             styled->load(json, &styles.config());
             patterned(t, "two", 14, 12, 18, 14, 0.6f);
             patterned(t, "three", 14, 12, 22, 4, 0.6f);
         }},
        {"collapsed compositions, inline and with an effect",
         [](DrawTestRoot& t) {
             background(t);
             for (const bool withEffect : {false, true}) {
                 const std::string name = withEffect ? "innerFx" : "inner";
                 auto* inner = new RenderComp(&t.root(), kWidth, kHeight, 50, name);
                 patterned(t, name + "A", 12, 10, 2, 2, 0.8f, 0, inner);
                 patterned(t, name + "B", 12, 10, 6, 6, 0.7f, 0, inner);
                 t.root().addCompSource(inner, name + "Source", "");
                 auto* host = new RenderAVLayer(&t.root());
                 host->setFlags(RenderLayer::kFlagCollapse, true);
                 t.place(host);
                 host->setSourceKey(name + "Source", true);
                 host->setPositionAt(Vec3(withEffect ? 20.0f : 4.0f, withEffect ? 14.0f : 8.0f, 0), 0);
                 if (withEffect)
                     host->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, host));
             }
             patterned(t, "top", 10, 10, 14, 12, 0.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameAsFullCopy(c.build);
    }
}

TEST_F(CompositingPaths, ThreeDRunsMatchTheFullCopy) {
    for (const bool peeled : {false, true}) {
        SCOPED_TRACE(peeled ? "peeled" : "one depth buffer");
        expectSameAsFullCopy([peeled](DrawTestRoot& t) {
            t.root().setOITEnabled(peeled);
            background(t);
            patterned(t, "flat", 10, 10, 2, 2, 0.7f);
            for (const float degrees : {0.0f, 55.0f}) {
                const std::string key = degrees == 0.0f ? "plane" : "turned";
                RenderAVLayer* plane = patterned(t, key, 24, 20, 0, 0, 0.7f, degrees == 0.0f ? 0 : 3);
                plane->setFlags(RenderLayer::kFlag3D, true);
                plane->setTransformAt(Vec3(12, 10, 0), Vec3(20, 16, 0), Vec3(0, degrees, 0), Vec3(1, 1, 1),
                                      0);
            }
            patterned(t, "after", 10, 10, 26, 18, 0.6f);
            patterned(t, "last", 10, 10, 4, 18, 0.6f);
        });
    }
}

// A layer at (x, y) of size w by h in composition pixels, as a window
// rectangle (y upwards), grown by margin on every side.
PixelRect windowRect(int x, int y, int w, int h, int margin) {
    return {x - margin, kHeight - y - h - margin, w + 2 * margin, h + 2 * margin};
}

// Normal layers after the first in a row of two or more are gathered; one
// Normal layer over the first reads below itself, as a batch of one would
// cost a clear, a draw and a copy more.
TEST_F(CompositingPaths, ALayerCopiesOnlyWhatItCoversAndANormalOneNothing) {
    for (const bool fullCopy : {false, true}) {
        SCOPED_TRACE(fullCopy ? "full copy" : "default");
        DrawTestRoot t(kWidth, kHeight);
        t.root().setFullCopyCompositing(fullCopy);
        background(t);
        RenderAVLayer* normal = patterned(t, "normal", 10, 8, 5, 6, 0.5f);
        RenderAVLayer* second = patterned(t, "second", 8, 6, 12, 14, 0.7f);
        RenderAVLayer* multiply = patterned(t, "multiply", 10, 8, 20, 12, 0.8f, 3);
        // On its own after a layer of another mode: it reads below itself.
        RenderAVLayer* alone = patterned(t, "alone", 6, 6, 30, 2, 0.8f);
        for (int64_t frame : {0, 1}) {
            SCOPED_TRACE(frame);
            t.renderFrame(frame);
            const PixelRect whole{0, 0, kWidth, kHeight};
            for (RenderAVLayer* layer : {normal, second, multiply, alone}) {
                const CompositeRenderPass& pass = *layer->compositePass();
                if (fullCopy) {
                    EXPECT_EQ(pass.inputCopyCount(), static_cast<uint64_t>(frame + 1));
                    EXPECT_EQ(pass.lastCopyBounds(), whole);
                    continue;
                }
                EXPECT_EQ(pass.inputCopyCount(), 0u);
            }
            if (fullCopy) continue;
            // Gathered: nothing below is read.
            for (RenderAVLayer* gathered : {normal, second}) {
                EXPECT_TRUE(gathered->compositePass()->lastCopyBounds().isEmpty());
                EXPECT_EQ(gathered->compositePass()->rectCopyCount(), 0u);
            }
            const struct {
                RenderAVLayer* layer;
                int x, y, w, h;
            } copied[] = {{multiply, 20, 12, 10, 8}, {alone, 30, 2, 6, 6}};
            for (const auto& c : copied) {
                const CompositeRenderPass& pass = *c.layer->compositePass();
                EXPECT_EQ(pass.rectCopyCount(), static_cast<uint64_t>(frame + 1));
                EXPECT_EQ(pass.lastCopyBounds(), pass.lastDrawBounds());
                // The quad and a pixel round it, within a pixel of rounding.
                EXPECT_TRUE(pass.lastCopyBounds().contains(windowRect(c.x, c.y, c.w, c.h, 1)));
                EXPECT_TRUE(windowRect(c.x, c.y, c.w, c.h, 2).contains(pass.lastCopyBounds()));
            }
        }
    }
}

// The picture in picture of two layers: the inset, the one Normal layer
// over the first, is drawn once, straight onto the picture, reading only
// what it covers; no batch target is cleared or laid over.
TEST_F(CompositingPaths, OneNormalLayerOverTheFirstIsDrawnOnceOntoThePicture) {
    DrawTestRoot t(kWidth, kHeight);
    background(t);
    RenderAVLayer* inset = patterned(t, "inset", 10, 8, 26, 20, 1.0f);
    t.renderFrame(0);
    GLCallCounter counter;
    t.renderFrame(1);
    const CompositeRenderPass& pass = *inset->compositePass();
    EXPECT_EQ(pass.rectCopyCount(), 2u);
    EXPECT_TRUE(pass.lastCopyBounds().contains(windowRect(26, 20, 10, 8, 1)));
    // The two layers and nothing else; the frame's one clear is its target's.
    EXPECT_EQ(counter.draws().size(), 2u);
    EXPECT_EQ(counter.colourClears(), 1u);
    expectSameAsFullCopy([](DrawTestRoot& root) {
        background(root);
        patterned(root, "inset", 10, 8, 26, 20, 1.0f);
    });
}

TEST_F(CompositingPaths, WarmFramesOnEveryPathMakeNoGLObjectsAndCompileNothing) {
    kytest::GraphTestTemplate styles;
    DrawTestRoot t(kWidth, kHeight);
    background(t);
    for (int i = 0; i < 4; ++i) patterned(t, "n" + std::to_string(i), 12, 10, 3.0f * i, 2.0f * i, 0.7f);
    patterned(t, "multiply", 12, 10, 20, 12, 0.8f, 3);
    auto* adjust = new RenderAdjustmentLayer(&t.root());
    t.place(adjust);
    adjust->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, adjust));
    adjust->setup();
    RenderAVLayer* styled = patterned(t, "styled", 14, 12, 10, 8, 0.7f);
    rapidjson::Document json;
    json.Parse(R"({"layerStyles": [{"name": "solidFill/enabled", "data": [0, 0, 1, 0, 1]}]})");
    styled->load(json, &styles.config());
    for (int i = 0; i < 3; ++i) patterned(t, "m" + std::to_string(i), 10, 10, 24.0f - 5 * i, 16.0f, 0.6f);
    t.renderFrame(0, false);
    t.renderFrame(1, false);
    GLCallCounter counter;
    for (int64_t frame = 2; frame < 6; ++frame) t.renderFrame(frame, false);
    for (int kind = 0; kind < GLCallCounter::kKindCount; ++kind)
        EXPECT_EQ(counter.created(static_cast<GLCallCounter::Kind>(kind)), 0u) << "kind " << kind;
    EXPECT_EQ(counter.compiles(), 0u);
}

// A composition's frame clears only the target it starts in (the root's
// and an inner composition's here); the textures left from the last frame
// must not show once the layers that filled them are gone.
TEST_F(CompositingPaths, AFrameClearsOnlyItsTargetAndShowsNothingStale) {
    const struct {
        const char* name;
        Color background;
        Rgba expected;
        size_t clears;
    } cases[] = {
        // The root's target and the inner composition's, in each frame.
        {"transparent", Color(0, 0, 0, 0), {0, 0, 0, 0}, 4},
        // The root's frame, its host layer alone, goes straight through the
        // output pass, which covers the whole target: only the inner
        // composition clears.
        {"opaque blue", Color(0, 0, 255, 255), {0, 0, 255, 255}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawTestRoot t(kWidth, kHeight, c.background);
        RenderAVLayer* normal = patterned(t, "normal", 30, 20, 2, 3, 0.8f);
        RenderAVLayer* multiply = patterned(t, "multiply", 12, 10, 20, 12, 0.8f, 3);
        // A composition drawn into its own target and shown by a layer.
        auto* inner = new RenderComp(&t.root(), kWidth, kHeight, 50, "inner");
        RenderAVLayer* innerLayer = patterned(t, "innerA", 12, 10, 2, 2, 0.8f, 0, inner);
        t.root().addCompSource(inner, "innerSource", "");
        auto* host = new RenderAVLayer(&t.root());
        t.place(host);
        host->setSourceKey("innerSource", true);
        t.renderFrame(0);
        t.renderFrame(1);
        for (RenderAVLayer* layer : {normal, multiply, innerLayer}) layer->setEnabled(false);
        GLCallCounter counter;
        for (int64_t frame = 2; frame < 4; ++frame) {
            t.renderFrame(frame);
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (!kytest::rgbaNear(t.pixel(x, y), c.expected, 1) && ++wrong <= 4)
                        ADD_FAILURE() << "stale pixel (" << x << ", " << y << ") in frame " << frame;
        }
        EXPECT_EQ(counter.colourClears(), c.clears);
    }
}

}  // namespace
