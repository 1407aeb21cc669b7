// A template's text slot after a replace configuration: the text source
// draws the replaced text in the replaced style at its next frame.
#include <gtest/gtest.h>

#include <string>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextChangeSet.h"
#include "Render/text/TextSourceProvider.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ReplaceTestTemplate.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

// The asset's "text_anim" names the file that the test writes under datas/ from kTitle.
constexpr const char* kTemplate = R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main",
    "assets": [{"key": "title", "type": 6, "name": "title", "text_anim": "title.json", "ui": {"type": 2},
                "ui_key": "slot_title"}],
    "comps": [{"name": "main", "size": [500, 500], "duration": 50}]})";

// The box starts at (40, 30), which the position check in the test depends on.
constexpr const char* kTitle = R"({"text_property": {"type": 3, "default": "Old", "size": 30,
    "fill": "#FFFFFFFF", "bound": [40, 30, 300, 80], "box_text": 1}})";

// A sum above zero means that something was drawn.
uint64_t alphaSum(const GLTexture& texture, int width, int height) {
    return kytest::texturePicture(texture, width, height).alphaSum();
}

}  // namespace

TEST(TemplateTextSlot, TakesAReplacedTextAndStyle) {
    // Comes first because the rest of the test draws and reads textures.
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::ReplaceTestTemplate slot(kTemplate, {});
    slot.dir().write("datas/title.json", kTitle);
    AVSource* title = slot.asset("title");
    ASSERT_NE(title, nullptr);
    RenderAVLayer* layer = slot.addLayer(&slot.root(), title->key(), "caption");
    const TimeUnit t0(int64_t{0}, 25.0);
    // Draws the old text first, so the replacement has to reach a source already in use; its width
    // is the baseline for the last checks.
    title->prepareFrame(layer, t0, true);
    const int oldWidth = title->width(false);

    ReplaceConfigApplier applier(&slot.root(), slot.assetKeys(), &slot.config(), nullptr);
    // The box starts at (40, 30), so placing it at (100, 60) moves the layer to (100 - 40, 60 -
    // 30) = (60, 30).
    applier.apply(R"([{"power_text": {"text": "Replaced text", "fill": "#FF0000", "size": 40,
        "stroke": "#0000FF", "stroke_width": 2, "position": [100, 60]}}])");
    // The layer shows the box's origin at the position.
    EXPECT_FLOAT_EQ(layer->positionAt(0).x(), 60.0f);
    EXPECT_FLOAT_EQ(layer->positionAt(0).y(), 30.0f);

    // The same time as before: only the pending changes can cause a new drawing. Afterwards they
    // have been handed over and cleared.
    title->prepareFrame(layer, t0, true);
    EXPECT_EQ(title->textData()->changeBits(), 0u);
    TextSourceProvider* provider = title->textProvider();
    ASSERT_NE(provider, nullptr);
    const TextBuilder* builder = provider->textBuilder();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->text(), "Replaced text");
    // Colours are stored as ARGB, and six digits mean opaque: "#FF0000" becomes 0xFFFF0000.
    EXPECT_EQ(builder->fillColor(), 0xFFFF0000u);
    EXPECT_EQ(builder->strokeColor(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(builder->fontSize(), 40.0f);
    EXPECT_DOUBLE_EQ(builder->strokeWidth(), 2.0);
    // Both the longer text and the larger size widen the picture.
    EXPECT_GT(title->width(false), oldWidth);
    EXPECT_GT(alphaSum(title->texture(), title->width(false), title->height(false)), 0u);
}
