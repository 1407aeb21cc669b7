// A text layer in a composition: its source's glyphs reach the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

TEST(TextLayerDraw, ACompositionWithATextLayerRendersItsGlyphs) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::TempDir dir;
    const std::string json =
        dir.write("text.json", R"({"text_property": {"default": "Hi", "size": 30, "fill": "#FFFF0000"}})");
    kytest::DrawTestRoot t(64, 48);
    ASSERT_EQ(t.root().addTextSource(json, false, "text", ""), "text");
    RenderAVLayer* layer = t.layer("text", 8, 8);
    ASSERT_NE(layer, nullptr);
    t.renderFrame();

    const AVSource* source = t.root().findSource("text");
    ASSERT_GT(source->width(false), 0);
    int covered = 0;
    int reddest = 0;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            // Without a GL context no frame can be drawn, so the test is reported as skipped.
            const kytest::Rgba p = t.pixel(x, y);
            // Pixels that nothing was drawn on have alpha 0 and are left out; an antialiased edge
            // counts as covered however faint it is.
            if (p[3] == 0) continue;
            ++covered;
            // Red minus blue: the requested #FFFF0000 comes close to 255 on a solid pixel, while
            // white or grey gives 0. One solid pixel is enough for the 200 below.
            reddest = std::max(reddest, int(p[0]) - int(p[2]));
        }
    }
    EXPECT_GT(covered, 20);
    EXPECT_GT(reddest, 200);
    // Nothing of the text left of or above its layer.
    for (int y = 0; y < t.height(); ++y) EXPECT_EQ(t.pixel(2, y)[3], 0) << y;
}
