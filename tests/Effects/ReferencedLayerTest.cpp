/*
 * Tests how one layer obtains the picture of another, for the owner itself, for other layers, for
 * a cycle, and for a missing or inactive layer. Update counters and callbacks on the fixture
 * layers show which layers were really updated and what they saw meanwhile. The last test follows
 * the same kind of mutual reference through isAnimated, where the question must also come to an
 * end.
 */
#include <gtest/gtest.h>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLTexture.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Frame 3 at 25 frames per second, which lies outside the active range given to the late layer
// below.
const TimeUnit kFrame(int64_t{3}, 25.0);

TEST(ReferencedLayer, NeverUpdatesTheOwnerAndPicturesItFromWhatItHas) {
    kytest::EffectFixture fixture;
    kytest::FixtureLayer* owner = fixture.addLayer("owner");
    const GLTexture input(77, false);
    // An ordinary owner is pictured by its source frame (none here: the
    // texture its pass last had, empty).
    EXPECT_TRUE(ReferencedLayer::picture(owner, owner, input, kFrame).isEmpty());
    // As an adjustment layer the owner is pictured by the input texture handed in, here the one
    // named 77.
    owner->setFlags(RenderLayer::kFlagAdjustment, true);
    EXPECT_EQ(ReferencedLayer::picture(owner, owner, input, kFrame), input);
    EXPECT_FALSE(ReferencedLayer::update(owner, owner, kFrame));
    EXPECT_EQ(owner->updates(), 0);
}

TEST(ReferencedLayer, UpdatesOtherLayersOnceAndGivesTheBlankTextureOnACycle) {
    kytest::EffectFixture fixture;
    kytest::FixtureLayer* owner = fixture.addLayer("owner");
    kytest::FixtureLayer* a = fixture.addLayer("a");
    kytest::FixtureLayer* b = fixture.addLayer("b");
    kytest::FixtureLayer* late = fixture.addLayer("late");
    late->setActiveFrames(20, 5);
    // a reaches b while it updates, b reaches a again.
    GLTexture seenFromB(1, false);
    // Picturing a updates it, its callback pictures b, and b's callback asks for a while a is
    // still updating. That last request gets the blank texture instead of a second update, so both
    // counters stop at 1.
    a->setOnUpdate([&] { ReferencedLayer::picture(b, a, GLTexture(), kFrame); });
    b->setOnUpdate([&] { seenFromB = ReferencedLayer::picture(a, b, GLTexture(), kFrame); });
    ReferencedLayer::picture(a, owner, GLTexture(), kFrame);
    EXPECT_EQ(a->updates(), 1);
    EXPECT_EQ(b->updates(), 1);
    EXPECT_EQ(seenFromB, ReferencedLayer::blankTexture(owner));
    // The updating mark must be gone once the outer call returns, or later requests for a would be
    // taken for a cycle.
    EXPECT_FALSE(ReferencedLayer::isUpdating(a));
    // Missing and inactive layers: the blank texture, no update.
    EXPECT_EQ(ReferencedLayer::picture(nullptr, owner, GLTexture(5, false), kFrame),
              ReferencedLayer::blankTexture(owner));
    EXPECT_EQ(ReferencedLayer::picture(late, owner, GLTexture(5, false), kFrame),
              ReferencedLayer::blankTexture(owner));
    EXPECT_EQ(late->updates(), 0);
}

TEST(ReferencedLayer, LayersThatAreEachOthersTableAnswerWhetherTheyAreAnimated) {
    kytest::EffectFixture fixture;
    kytest::FixtureLayer* a = fixture.addLayer("a");
    kytest::FixtureLayer* b = fixture.addLayer("b");
    // The intensity is pasted in as raw JSON, so it can be a number or a quoted file name.
    const auto tableOf = [](const char* uuid, const char* intensity) {
        return kytest::parseJson(std::string(R"({"effects":[{"name":"ZU_Look_Up_Image","data":{"layer":")") +
                                 uuid + R"(","type":1,"intensity":)" + intensity + "}}]}");
    };
    a->load(tableOf("b", "100"), nullptr);
    b->load(tableOf("a", "100"), nullptr);
    // Without a loaded effect the two false answers below would prove nothing.
    ASSERT_EQ(a->effectCount(), 1u);
    EXPECT_FALSE(a->isAnimated());
    EXPECT_FALSE(b->isAnimated());
    // An animated intensity on one side is seen from the other.
    kytest::GraphTestTemplate folder;
    folder.writeData("intensity.json", "[0, 50, 100]");
    kytest::FixtureLayer* c = fixture.addLayer("c");
    c->load(tableOf("a", R"("intensity.json")"), &folder.config());
    // The constant 100 on a cannot make it animated, so its true answer has to come through c,
    // whose intensity is read from the file.
    a->load(tableOf("c", "100"), nullptr);
    EXPECT_TRUE(a->isAnimated());
    EXPECT_TRUE(c->isAnimated());
    EXPECT_FALSE(ReferencedLayer::isUpdating(a));
}

}  // namespace
