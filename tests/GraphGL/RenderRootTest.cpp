// The render root frame by frame: the blank texture, invalid roots,
// prefetching and stepping, the order of its destruction, its GL objects,
// and sources that cannot show anything.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/SourceManager.h"
#include "Render/Template/Config.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/InvertEffect.h"

using namespace KYVideoEngine::Core;
using kytest::DrawTestRoot;
using kytest::GLCallCounter;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

class RenderRoot : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running at all, so the bodies below call GL
    // without checking for a context themselves.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// A solid source that notes, as it goes, whether its root's decoded-frame
// cache had stopped its threads by then.
class CacheWatchingSource : public AVSource {
public:
    CacheWatchingSource(const std::string& key, RenderManager* root, std::vector<std::string>* log)
        : AVSource(key, root, Color(1, 0, 0, 1), 8, 8), mRoot(root), mLog(log) {}
    // Runs before the AVSource part is torn down and while the root is itself being destroyed, so
    // it reads the root's cache pointer at that moment. "no cache" would mean the pointer was
    // already cleared, "running" that the cache's threads could still be at work as the source
    // goes.
    ~CacheWatchingSource() override {
        SourceManager* cache = mRoot->sourceManager();
        mLog->push_back(!cache ? "no cache" : cache->isStopped() ? "stopped" : "running");
    }

private:
    RenderManager* mRoot;
    // Borrowed: the log has to outlive the root, since the last entries are written during the
    // root's destruction.
    std::vector<std::string>* mLog;
};

// Each case spoils one value, the width, the height or the frame rate, and leaves the other two
// usable, so each is shown to be enough to make the root invalid.
TEST_F(RenderRoot, AnInvalidRootOnlyMakesTheBlankTexture) {
    const struct {
        int width, height;
        double fps;
    } cases[] = {{0, 16, 25}, {16, 0, 25}, {16, 16, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.fps);
        Config config(c.width, c.height, c.fps, 10, "main", 1);
        // With the cache enabled in the settings, the null source manager below comes from the
        // invalid root and not from a switched-off option.
        config.renderSettings()->setSourceManagerEnabled(true);
        RenderManager root(&config, false, 0, -1);
        root.startSourceManager();
        EXPECT_EQ(root.sourceManager(), nullptr);
        // Created after the root, so the counts below cover what renderFrame makes.
        GLCallCounter counter;
        root.renderFrame(GLTexture());
        // The blank texture and nothing of the composition.
        EXPECT_EQ(counter.created(GLCallCounter::Texture), 1u);
        EXPECT_EQ(counter.created(GLCallCounter::Framebuffer), 0u);
        EXPECT_NE(root.blankTexture().id(), 0u);
        EXPECT_EQ(root.destination(), nullptr);
        EXPECT_TRUE(root.isAtLastFrame());
        EXPECT_FALSE(root.stepForward());
        EXPECT_FALSE(root.stepBackward());
        EXPECT_EQ(root.currentTime().frame(), 0);
    }
}

TEST_F(RenderRoot, TheBlankTextureIsMadeOnceOnTheFirstFrameAndIsTransparent) {
    DrawTestRoot t(16, 16);
    // Constructing the root makes no blank texture; the id stays 0 until a frame is rendered.
    EXPECT_EQ(t.root().blankTexture().id(), 0u);
    t.renderFrame();
    const GLTexture blank = t.root().blankTexture();
    ASSERT_NE(blank.id(), 0u);
    EXPECT_FALSE(blank.isFlipped());
    // 10 by 10 pixels of four bytes each give the 400 zeros, so alpha is zero as well as the
    // colour.
    EXPECT_EQ(kytest::readTexturePixels(blank.id(), 10, 10), std::vector<uint8_t>(400, 0));
    t.renderFrame(1);
    EXPECT_EQ(t.root().blankTexture(), blank);
}

TEST_F(RenderRoot, EachFrameAsksTheCacheForTheNextOneUntilTheLast) {
    // Ten frames, numbered 0 to 9, which makes 9 the last frame in the checks below.
    Config config(16, 16, 25.0, 10, "main", 1);
    config.renderSettings()->setSourceManagerEnabled(true);
    RenderManager root(&config, false, 0, -1);
    root.startSourceManager();
    SourceManager* cache = root.sourceManager();
    ASSERT_NE(cache, nullptr);
    // A second start must keep the running cache and not replace it.
    root.startSourceManager();
    EXPECT_EQ(root.sourceManager(), cache);

    ASSERT_TRUE(root.setCurrentTime(TimeUnit(int64_t{3}, 25.0)));
    root.renderFrame(GLTexture());
    // Rendering frame 3 moves the cache on to 3 + 1 = 4, while the root's own time stays at 3
    // until stepForward.
    EXPECT_EQ(cache->currentFrame(), 4);
    ASSERT_TRUE(root.stepForward());
    EXPECT_EQ(root.currentTime().frame(), 4);
    // The last frame prefetches nothing and steps no further.
    ASSERT_TRUE(root.setCurrentTime(TimeUnit(int64_t{9}, 25.0)));
    EXPECT_TRUE(root.isAtLastFrame());
    root.renderFrame(GLTexture());
    // Still the 4 left by the earlier frame: neither the jump to 9 nor rendering it moved the
    // cache, as frame 10 does not exist.
    EXPECT_EQ(cache->currentFrame(), 4);
    EXPECT_FALSE(root.stepForward());
    EXPECT_EQ(root.currentTime().frame(), 9);
    ASSERT_TRUE(root.setCurrentTime(TimeUnit(int64_t{0}, 25.0)));
    EXPECT_FALSE(root.stepBackward());
    EXPECT_EQ(root.currentTime().frame(), 0);
}

TEST_F(RenderRoot, DestructionStopsTheCacheBeforeAnySourceGoes) {
    // Declared outside the block so that it is still alive when the root and its sources are
    // destroyed at the closing brace.
    std::vector<std::string> log;
    {
        Config config(16, 16, 25.0, 10, "main", 1);
        config.renderSettings()->setSourceManagerEnabled(true);
        RenderManager root(&config, false, 0, -1);
        root.startSourceManager();
        // The root takes over the sources created here and deletes them in its destructor; the
        // test keeps no pointer to them.
        new CacheWatchingSource("a", &root, &log);
        new CacheWatchingSource("b", &root, &log);
        root.renderFrame(GLTexture());
    }
    // Two entries show that both sources were destroyed, and "stopped" that the cache object still
    // existed, with its threads ended, each time. The entries are alike, so the order of the two
    // sources is not checked.
    EXPECT_EQ(log, (std::vector<std::string>{"stopped", "stopped"}));
}

TEST_F(RenderRoot, AfterWarmUpFramesMakeNoGLObjectsAndEverythingMadeIsDeletedAgain) {
    // Outlives the DrawTestRoot in the block, so the final check also sees what its destructor
    // deletes.
    GLCallCounter counter;
    {
        DrawTestRoot t(64, 64, Color(0, 0, 1, 1));
        for (int i = 0; i < 8; ++i) {
            const std::string key = "s" + std::to_string(i);
            t.solid(key, 24, 24, Rgba{static_cast<uint8_t>(30 * i), 128, 0, 255});
            RenderAVLayer* layer = t.layer(key, static_cast<float>(5 * i), static_cast<float>(4 * i));
            layer->setOpacityAt(0.8f, 0);
            // Temporary destinations: an effect chain and a track matte.
            if (i == 2) layer->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, layer));
            if (i == 5) layer->setMatteMode(1);
        }
        // And a composition shown through its source.
        auto* inner = new RenderComp(&t.root(), 32, 32, 50, "inner");
        t.layer("s0", 4, 4, inner);
        // The inner composition reuses the texture of "s0", so it adds none to the test's own
        // eight.
        t.root().addCompSource(inner, "inner", "");
        t.layer("inner", 20, 20);
        // Two warm-up frames, after which every object the drawing needs must exist.
        t.renderFrame(0, false);
        t.renderFrame(1, false);
        size_t made[GLCallCounter::kKindCount];
        for (int kind = 0; kind < GLCallCounter::kKindCount; ++kind)
            made[kind] = counter.created(static_cast<GLCallCounter::Kind>(kind));
        const size_t compiles = counter.compiles();
        for (int64_t frame = 2; frame < 7; ++frame) t.renderFrame(frame, false);
        // Creations are compared, not live objects, so something made and deleted again within one
        // frame would also fail. Frames 2 to 6 may add nothing of any kind.
        for (int kind = 0; kind < GLCallCounter::kKindCount; ++kind)
            EXPECT_EQ(counter.created(static_cast<GLCallCounter::Kind>(kind)), made[kind]) << "kind " << kind;
        EXPECT_EQ(counter.compiles(), compiles);

        // Releases the root's GL objects while the root itself lives on, so the leftovers can be
        // told apart from what its destructor cleans up.
        t.root().release();
        // What stays: the blank texture and the test's own textures.
        EXPECT_EQ(counter.live(GLCallCounter::Texture), 9u);
        EXPECT_EQ(counter.live(GLCallCounter::Framebuffer), 0u);
        EXPECT_EQ(counter.live(GLCallCounter::Renderbuffer), 0u);
        EXPECT_EQ(counter.live(GLCallCounter::Program), 0u);
    }
    EXPECT_EQ(counter.liveTotal(), 0u);
}

TEST_F(RenderRoot, ASourceThatCannotOpenDrawsNothingAndTheRestStillRenders) {
    for (const std::string& path :
         {std::string("/nonexistent/clip.mp4"), std::string(KY_FIXTURE_DIR) + "/random_bytes.mp4"}) {
        SCOPED_TRACE(path);
        DrawTestRoot t(16, 16);
        // Red fills the left 8 of 16 columns, so (4, 8) shows whether the broken layer above
        // disturbs the picture and (12, 8) whether it draws anything where nothing lies below.
        t.solid("red", 8, 16, kRed);
        t.layer("red");
        // Adding the file still returns its key when it cannot be opened; the failure shows in
        // isValid() on the source.
        ASSERT_EQ(t.root().addFileSource(path, "broken", 0.0, ""), "broken");
        AVSource* broken = t.root().findSource("broken");
        ASSERT_NE(broken, nullptr);
        EXPECT_FALSE(broken->isValid());
        t.layer("broken");
        t.renderFrame();
        // An invalid source hands out the root's transparent blank texture, so its layer can be
        // drawn like any other without changing the pixels.
        EXPECT_EQ(broken->texture(), t.root().blankTexture());
        EXPECT_TRUE(rgbaNear(t.pixel(4, 8), kRed));
        EXPECT_TRUE(rgbaNear(t.pixel(12, 8), kClear));
    }
}

}  // namespace
