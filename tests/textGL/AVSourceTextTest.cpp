// Text media sources: their provider, pending changes, size and frames.
#include <gtest/gtest.h>

#include <string>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextChangeSet.h"
#include "Render/text/TextSourceProvider.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTestRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

const std::string kSource = R"({"text_property": {"default": "Hi", "size": 40, "fill": "#FFFFFFFF"}})";

uint64_t alphaSum(const GLTexture& texture, int width, int height) {
    return kytest::texturePicture(texture, width, height).alphaSum();
}

}  // namespace

TEST(AVSourceText, FetchHandsOverChangesAndTakesTheTextSize) {
    kytest::TempDir dir;
    kytest::SourceTestRoot root;
    auto* source = new AVSource("text", &root.root(), dir.write("text.json", kSource), uint8_t{1});
    ASSERT_TRUE(source->isValid());
    EXPECT_EQ(source->sourceType(), AVSource::kTypeText);
    EXPECT_TRUE(source->isAnimated());
    RenderAVLayer* layer = root.addLayer(source);
    const TimeUnit t0(int64_t{0}, 25.0);

    source->prepareFrame(layer, t0, true);
    TextSourceProvider* provider = source->textProvider();
    ASSERT_NE(provider, nullptr);
    const Rect bounds = provider->textBounds();
    EXPECT_EQ(source->width(false), int(bounds.width()));
    EXPECT_EQ(source->height(false), int(bounds.height()));
    EXPECT_GT(alphaSum(source->texture(), source->width(false), source->height(false)), 0u);
    EXPECT_EQ(source->textOrigin(false), bounds.origin());
    const int64_t drawn = provider->frameCounter();

    // The same frame again: nothing waits, nothing is fetched.
    source->prepareFrame(layer, t0, true);
    EXPECT_EQ(provider->frameCounter(), drawn);

    // Changes of the source wait for the provider, which is not dirty yet:
    // the same frame is fetched again, and the set handed over and cleared.
    source->textData()->setText("Hi there");
    source->prepareFrame(layer, t0, true);
    EXPECT_EQ(provider->frameCounter(), drawn + 1);
    EXPECT_EQ(provider->textBuilder()->text(), "Hi there");
    EXPECT_EQ(source->textData()->changeBits(), 0u);
    EXPECT_GT(source->width(false), int(bounds.width()));

    // The provider's own marks count too.
    provider->markLayoutDirty();
    source->prepareFrame(layer, t0, true);
    EXPECT_EQ(provider->frameCounter(), drawn + 2);
    source->prepareFrame(layer, t0, true);
    EXPECT_EQ(provider->frameCounter(), drawn + 2);

    // A copy keeps the pending changes.
    source->textData()->setFontSize(20);
    const std::string copyKey = root.root().copySource("text");
    AVSource* copy = root.root().findSource(copyKey);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->textData()->changeBits(), TextChangeSet::ChangeFontSize);
}

TEST(AVSourceText, WithoutAPathTheSourceIsInvalid) {
    kytest::LogCapture log;
    kytest::SourceTestRoot root;
    auto* source = new AVSource("empty", &root.root(), std::string(), uint8_t{1});
    EXPECT_FALSE(source->isValid());
    EXPECT_TRUE(log.contains("File not found: "));
    EXPECT_EQ(source->textOrigin(false), Vec2(0.0f, 0.0f));
}

TEST(AVSourceText, AGivenProviderOutlivesAReleaseAndStillDraws) {
    kytest::SourceTestRoot root;
    TextBuilder builder("Hey", 1);
    builder.setFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "", "");
    builder.setFontSize(30.0f);
    std::unique_ptr<TextSourceProvider> provider(
        TextSourceProvider::createFromBuilder(&builder, &root.root(), true));
    auto* source = new AVSource("given", &root.root(), provider.get());
    RenderAVLayer* layer = root.addLayer(source);
    source->prepareFrame(layer, TimeUnit(int64_t{0}, 25.0), true);
    const int w = source->width(false);
    const int h = source->height(false);
    ASSERT_GT(alphaSum(source->texture(), w, h), 0u);

    source->release(true);
    EXPECT_EQ(source->textProvider(), provider.get());
    // Nothing changed: the provider hands out its texture as it stands,
    // which the release must have left alive.
    source->prepareFrame(layer, TimeUnit(int64_t{0}, 25.0), true);
    EXPECT_TRUE(kytest::isLiveTexture(source->texture().id()));
    EXPECT_GT(alphaSum(source->texture(), w, h), 0u);
    // The source goes before the provider it was given.
    root.root().removeSource("given", true);
}
