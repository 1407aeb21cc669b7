/*
 * Checks how the render root sets itself up from a configuration and how its two registries,
 * sources by key and compositions by name, add, refuse, look up, copy and remove. Sources and
 * compositions ask their root to register them during construction, and the first holder of a key
 * or name keeps it. Ownership follows registration: what the root accepted it can destroy on
 * removal, while what it refused, or gave up without destroying, belongs to the test. Layers reach
 * sources through their keys, so several tests check them after the pool has changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

TEST(RenderManager, TheRootTakesItsSizeRateAndNameFromItsConfiguration) {
    Config config(1280, 720, 30.0, 90, "main", 8);
    config.setBackgroundColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    // The preview scale is a percentage and applies only when width or height is asked with true:
    // 1280 becomes 640 and 720 becomes 360. It must be set before the root copies the settings.
    config.renderSettings()->setPreviewScale(50);
    RenderManager root(&config, false, 0, -1);
    EXPECT_TRUE(root.isValid());
    EXPECT_EQ(root.rootManager(), &root);
    EXPECT_EQ(root.config(), &config);
    EXPECT_EQ(root.name(), "main");
    EXPECT_TRUE(root.isRootComp());
    EXPECT_EQ(root.width(false), 1280);
    EXPECT_EQ(root.width(true), 640);
    EXPECT_EQ(root.height(true), 360);
    EXPECT_DOUBLE_EQ(root.frameRate(), 30.0);
    EXPECT_EQ(root.frameCount(), 90u);
    EXPECT_EQ(root.backgroundColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_NE(root.frameBufferManager(), nullptr);
    EXPECT_NE(root.backgroundPass(), nullptr);
    // The root keeps its own copy of the settings.
    config.renderSettings()->setPreviewScale(100);
    EXPECT_EQ(root.renderSettings()->previewScale(), 50);
    EXPECT_EQ(root.blankTexture(), GLTexture());
    EXPECT_EQ(root.replaceableAsset(0), nullptr);
    EXPECT_TRUE(root.resamplingEnabled());
}

TEST(RenderManager, AnInvalidRootRefusesEveryAddButAnswersLookups) {
    struct Case {
        // Each case has a single zero, in width, height or frame rate, so each of the three is
        // enough on its own to make the root invalid.
        int width, height;
        double fps;
    } cases[] = {{0, 720, 25}, {1280, 0, 25}, {1280, 720, 0}};
    for (const Case& c : cases) {
        Config config(c.width, c.height, c.fps, 10, "main", 8);
        RenderManager root(&config, false, 0, -1);
        EXPECT_FALSE(root.isValid());
        EXPECT_EQ(root.addSolidSource(Color(1, 1, 1, 1), 4, 4, "solid", ""), "");
        EXPECT_EQ(root.addTextureSource(GLTexture(3, false), 2, 4, 4, "tex"), "");
        EXPECT_EQ(root.addCompSource(nullptr, "comp", ""), "");
        // The composition can live on the stack because the invalid root does not register it and
        // so does not own it.
        RenderComp comp(&root, "unregistered");
        EXPECT_EQ(root.findComp("unregistered"), nullptr);
        EXPECT_EQ(root.cloneComp(&comp), "");
        // Nothing was pooled under "solid" above, and the copy reports failure with an empty key.
        EXPECT_EQ(root.copySource("solid"), "");
        // A source made directly still asks to be pooled: refused too.
        AVSource direct("direct", &root, Color(1, 1, 1, 1), 4, 4);
        EXPECT_EQ(root.findSource("direct"), nullptr);
        EXPECT_EQ(root.findComp(""), nullptr);
        // The composition part is there.
        EXPECT_EQ(root.frameCount(), 10u);
    }
}

TEST(RenderManager, TheFirstSourceUnderAKeyWins) {
    kytest::GraphTestTemplate tpl;
    RenderManager& root = tpl.root();
    ASSERT_EQ(root.addSolidSource(Color(1, 0, 0, 1), 10, 10, "k", "first"), "k");
    AVSource* first = root.findSource("k");
    RenderComp* comp = tpl.loadComp(R"({"layers": [{"type": 1, "source": "k"}]})");
    // Both refused duplicates leave the pooled source and its users alone.
    EXPECT_EQ(root.addSolidSource(Color(0, 1, 0, 1), 20, 20, "k", "second"), "k");
    EXPECT_FALSE(root.addSource(nullptr));
    // The pool refuses this one, so it stays with the test, which deletes it. Its destruction must
    // not take the pooled source of the same key along.
    auto* direct = new AVSource("k", &root, Color(0, 0, 1, 1), 30, 30);
    EXPECT_EQ(root.findSource("k"), first);
    delete direct;
    EXPECT_EQ(root.findSource("k"), first);
    EXPECT_EQ(first->assetJson(), "first");
    EXPECT_EQ(first->width(false), 10);
    EXPECT_EQ(first->users().size(), 1u);
    EXPECT_EQ(static_cast<RenderAVLayer*>(comp->layers()[0])->source(), first);
}

TEST(RenderManager, RemovingASourceLetsItsLayersForgetIt) {
    kytest::GraphTestTemplate tpl;
    RenderManager& root = tpl.root();
    // For an empty key the returned string looks the same on success as on refusal; the lookup
    // after the removal shows that the source is there.
    ASSERT_EQ(root.addSolidSource(Color(1, 0, 0, 1), 10, 10, "", "empty key"), "");
    // An empty key removes nothing, even with a source pooled under it.
    root.removeSource("", true);
    EXPECT_NE(root.findSource(""), nullptr);

    ASSERT_EQ(root.addSolidSource(Color(1, 0, 0, 1), 10, 10, "gone", ""), "gone");
    RenderComp* comp =
        tpl.loadComp(R"({"layers": [{"type": 1, "source": "gone"}, {"type": 1, "source": "gone"}]})");
    // Removing an unknown key does nothing.
    root.removeSource("missing", true);
    root.removeSource("gone", true);
    EXPECT_EQ(root.findSource("gone"), nullptr);
    for (RenderLayer* layer : comp->layers()) {
        auto* av = static_cast<RenderAVLayer*>(layer);
        // The layers drop the pointer but keep the key.
        EXPECT_EQ(av->sourceKey(), "gone");
        EXPECT_EQ(av->source(), nullptr);
        EXPECT_FALSE(av->isRenderable());
    }
    // A source taken out without destroy is the remover's.
    ASSERT_EQ(root.addSolidSource(Color(1, 0, 0, 1), 10, 10, "kept", ""), "kept");
    AVSource* kept = root.findSource("kept");
    root.removeSource("kept", false);
    EXPECT_EQ(root.findSource("kept"), nullptr);
    delete kept;
}

TEST(RenderManager, CopiesOfSourcesGetNewKeys) {
    kytest::GraphTestTemplate tpl;
    RenderManager& root = tpl.root();
    ASSERT_EQ(root.addTextureSource(GLTexture(9, true), 2, 64, 32, "tex"), "tex");
    // The copy is pooled under a generated key, with the type and size of the original.
    const std::string copy = root.copySource("tex");
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(copy, "tex");
    AVSource* source = root.findSource(copy);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sourceType(), AVSource::kTypeTexture);
    EXPECT_EQ(source->width(false), 64);
    // Layers are not copied with the source, so the copy starts without users.
    EXPECT_TRUE(source->users().empty());
    EXPECT_EQ(root.copySource("nothing"), "");
}

TEST(RenderManager, TheRegistryKeepsTheFirstCompositionOfAName) {
    kytest::GraphTestTemplate tpl;
    RenderManager& root = tpl.root();
    // Construction registers the composition. It is made with new because the last removal below
    // destroys it; the second one is refused, so the root does not own it and it can live on the
    // stack.
    auto* first = new RenderComp(&root, "name");
    RenderComp second(&root, "name");
    EXPECT_EQ(root.findComp("name"), first);
    // Asking again explicitly is refused as well while the name is taken.
    EXPECT_FALSE(root.registerComp(&second));
    root.removeComp("", true);
    root.removeComp("other", true);
    EXPECT_EQ(root.findComp("name"), first);
    // Without destroy the composition only leaves the registry, so first is still alive and can be
    // registered again. The removal with true then deletes it.
    root.removeComp("name", false);
    EXPECT_EQ(root.findComp("name"), nullptr);
    EXPECT_TRUE(root.registerComp(first));
    root.removeComp("name", true);
    EXPECT_EQ(root.findComp("name"), nullptr);
    EXPECT_EQ(root.cloneComp("name"), "");
}

}  // namespace
