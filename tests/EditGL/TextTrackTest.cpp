// Text tracks: attribute changes as dirty bits, what reaches the text
// builder, the drawn text and the resources a text track takes.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <string>
#include <vector>

#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/effects/KYTextBubbleManager.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"
#include "Render/text/TextBuilder.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ProjectJsonText.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;

namespace {

// These tests change a text track through its public setters, then look at the dirty bits this
// leaves, at what a draw hands to the text builder, at the pixels drawn and at the JSON stored and
// read back. A setter only marks what changed; the next draw passes the values on and clears the
// marks, so tests draw between a change and a check of the builder. Tracks from the placed helper
// use one fixed font file, which has to be installed for the text to be drawn with it.
constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The project is 160 x 90 and its members go in reverse order, so the project is destroyed before
// the folder holding its packages.
class TextTrack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // A 6 s text track in a group of its own, drawn once (so that its
    // dirty bits are spent).
    KYTextTrackImpl* placed(const std::string& text = "Hello") {
        // Starts as an error, so the check below also proves that the call wrote its result.
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUTextTrack* track = project.manager().createTextTrack(6.0, &error);
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        if (!track) return nullptr;
        track->setFontFile(kDejaVuSans);
        track->setContent(text);
        // Each call makes another group, so a test that places several tracks deletes each one
        // before the next.
        project.manager().addGroupAtIndex(-1)->addTrackById(track->uuid(), 0.0);
        project.drawAt(0.5);
        return dynamic_cast<KYTextTrackImpl*>(track);
    }
    // Builds a package folder whose config carries extra members. The text in extra must begin
    // with a comma, as it follows the members already there.
    KYZUResource package(const std::string& name, int modType, const std::string& extra = {}) {
        std::string config = kytest::packageConfig(modType);
        // Goes in just before the config's closing brace, so {"a":1} with ,"b":2 becomes
        // {"a":1,"b":2}. This relies on the brace being the very last character.
        config.insert(config.size() - 1, extra);
        return KYZUResource(static_cast<KYZUResourceType>(resourceTypeOf(modType)),
                            kytest::packageFolder(dir, name, config));
    }
    // Type 7 gives a text style; each other number gives a text bubble.
    static int resourceTypeOf(int modType) {
        return modType == 7 ? KYZUResourceTypeTextStyle : KYZUResourceTypeTextBubble;
    }

    kytest::TempDir dir;
    EditTestProject project{160, 90};
};

}  // namespace

// Pins the defaults that other tests lean on: white fill and stroke, no stroke width, size 40,
// stroke style 1. The size in pixels stays 0 because nothing has been drawn.
TEST_F(TextTrack, ANewTrackIsEmptyWhiteFortyAndUnsized) {
    KYZUTextTrack* track = project.manager().createTextTrack(2.5, nullptr);
    ASSERT_NE(track, nullptr);
    EXPECT_DOUBLE_EQ(track->duration(), 2.5);
    EXPECT_TRUE(track->isValid());
    EXPECT_DOUBLE_EQ(track->resourceDuration(), 0.0);
    const KYZUTextAttribute a = track->textAttribute();
    EXPECT_EQ(a.content, "");
    for (const KYZUColor& c : {a.fillColor, a.strokeColor}) {
        EXPECT_FLOAT_EQ(c.r, 1.0f);
        EXPECT_FLOAT_EQ(c.g, 1.0f);
        EXPECT_FLOAT_EQ(c.b, 1.0f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
    EXPECT_FLOAT_EQ(a.strokeWidth, 0.0f);
    EXPECT_FLOAT_EQ(a.fontSize, 40.0f);
    EXPECT_EQ(a.strokeStyle, 1);
    EXPECT_EQ(a.tracking, 0);
    EXPECT_EQ(a.direction, 0);
    EXPECT_EQ(a.alignment, 0);
    EXPECT_EQ(track->width(), 0);
    EXPECT_EQ(track->height(), 0);
    // Everything counts as changed on a new track, so its first draw passes on all attributes.
    EXPECT_EQ(dynamic_cast<KYTextTrackImpl*>(track)->dirtyBits(), KYTextTrackImpl::kDirtyAll);
}

// Each case runs on a fresh track: an optional preparation, a draw to clear its bits, then the one
// change under test. As the cases show, text, size and stroke width give 1, alignment 2, colours 4
// and stroke style 8, and some changes combine them.
TEST_F(TextTrack, ChangesBecomeDirtyBitsAndTheDrawSpendsThem) {
    using Change = std::function<void(KYZUTextTrack&)>;
    struct Case {
        const char* what;
        Change setUp;
        Change change;
        int bits;
    } cases[] = {
        {"stroke switched on", {}, [](KYZUTextTrack& t) { t.setStrokeWidth(2.0f); }, 9},
        {"stroke widened", [](KYZUTextTrack& t) { t.setStrokeWidth(2.0f); },
         [](KYZUTextTrack& t) { t.setStrokeWidth(3.0f); }, 1},
        {"stroke switched off", [](KYZUTextTrack& t) { t.setStrokeWidth(2.0f); },
         [](KYZUTextTrack& t) { t.setStrokeWidth(0.0f); }, 9},
        {"stroke style without a stroke", {}, [](KYZUTextTrack& t) { t.setStrokeStyle(0); }, 0},
        {"stroke style with a stroke", [](KYZUTextTrack& t) { t.setStrokeWidth(2.0f); },
         [](KYZUTextTrack& t) { t.setStrokeStyle(0); }, 8},
        {"tracking", {}, [](KYZUTextTrack& t) { t.setTracking(50); }, 3},
        {"direction", {}, [](KYZUTextTrack& t) { t.setDirection(1); }, 3},
        {"alignment", {}, [](KYZUTextTrack& t) { t.setAlignment(2); }, 2},
        {"fill colour",
         {},
         [](KYZUTextTrack& t) {
             t.setFillColor({1.0f, 0.0f, 0.0f, 1.0f});
         },
         4},
        {"stroke colour",
         {},
         [](KYZUTextTrack& t) {
             t.setStrokeColor({0.0f, 0.0f, 1.0f, 1.0f});
         },
         4},
        {"font size", {}, [](KYZUTextTrack& t) { t.setFontSize(20.0f); }, 1},
        {"text", {}, [](KYZUTextTrack& t) { t.setContent("Bye"); }, 1},
        {"bubble removed", {}, [](KYZUTextTrack& t) { t.removeBubble(); }, 1},
        // The stored value changes nothing; colours compare once packed.
        {"same text", {}, [](KYZUTextTrack& t) { t.setContent("Hello"); }, 0},
        {"same colour packed",
         [](KYZUTextTrack& t) {
             t.setFillColor({0.5f, 0.5f, 0.5f, 1.0f});
         },
         [](KYZUTextTrack& t) {
             // Packed to a byte, 0.501 * 255 = 127.8 and 0.5 * 255 = 127.5 both become 127, so the
             // setter sees the same colour.
             t.setFillColor({0.501f, 0.5f, 0.5f, 1.0f});
         },
         0},
        {"same size", {}, [](KYZUTextTrack& t) { t.setFontSize(40.0f); }, 0},
    };
    for (const Case& c : cases) {
        KYTextTrackImpl* track = placed();
        ASSERT_NE(track, nullptr);
        // An empty function converts to false, so cases without a preparation go straight to the
        // change.
        if (c.setUp) {
            c.setUp(*track);
            project.drawAt(0.5);
        }
        // A bit left over from the preparation would blur the result, so the test stops here.
        ASSERT_EQ(track->dirtyBits(), 0) << c.what;
        c.change(*track);
        EXPECT_EQ(track->dirtyBits(), c.bits) << c.what;
        project.drawAt(0.5);
        EXPECT_EQ(track->dirtyBits(), 0) << c.what;
        // Keeps the next case's project down to its own track.
        project.manager().deleteTrack(track->uuid());
    }
}

// Looks at the builder after each draw, as the setters alone do not reach it.
TEST_F(TextTrack, TheDrawHandsTheAttributesToTheBuilder) {
    KYTextTrackImpl* track = placed();
    ASSERT_NE(track, nullptr);
    struct Case {
        int tracking;
        float size;
        int characterSpace;
    } cases[] = {{50, 40.0f, 1250}, {50, 0.0f, 0}, {50, -8.0f, 0}, {-30, 40.0f, -750}, {7, 3.0f, 2333}};
    for (const Case& c : cases) {
        track->setTracking(c.tracking);
        track->setFontSize(c.size);
        project.drawAt(0.5);
        const KYVideoEngine::Core::TextBuilder* builder = track->bubbleManager()->textBuilder();
        EXPECT_EQ(builder->characterSpace(), c.characterSpace) << c.tracking << " at " << c.size;
        EXPECT_FLOAT_EQ(builder->fontSize(), c.size);
    }
    track->setFontSize(40.0f);
    track->setStrokeWidth(3.0f);
    track->setStrokeStyle(0);
    track->setAlignment(2);
    track->setFillColor({1.0f, 0.0f, 0.0f, 0.5f});
    project.drawAt(0.5);
    const KYVideoEngine::Core::TextBuilder* builder = track->bubbleManager()->textBuilder();
    EXPECT_EQ(builder->text(), "Hello");
    EXPECT_DOUBLE_EQ(builder->strokeWidth(), 3.0);
    // Stroke style 0 puts the stroke over the fill, so this flag turns 0.
    EXPECT_EQ(builder->fillOverStroke(), 0);
    EXPECT_EQ(builder->align(), 2);
    // Packed as alpha, red, green, blue with fractions dropped: an alpha of 0.5 * 255 = 127.5
    // becomes 0x7F.
    EXPECT_EQ(builder->fillColor(), 0x7FFF0000u);
    EXPECT_EQ(builder->fontFile(), kDejaVuSans);
}

// Compares the drawn pixels with hitTest, so that the area that answers to a touch covers all of
// the visible text.
TEST_F(TextTrack, HelloCoversPixelsInsideItsBoundsOnly) {
    KYTextTrackImpl* track = placed("Hello");
    ASSERT_NE(track, nullptr);
    project.drawAt(0.5);
    // "Hello" at 40 px: wider than tall, about a font size high.
    EXPECT_GT(track->width(), track->height());
    EXPECT_GT(track->height(), 20);
    EXPECT_LT(track->height(), 60);
    const std::vector<uint8_t> pixels = project.pixels();
    int lit = 0;
    int outside = 0;
    for (int row = 0; row < 90; ++row) {
        for (int x = 0; x < 160; ++x) {
            const size_t at = (static_cast<size_t>(row) * 160 + static_cast<size_t>(x)) * 4;
            // Red alone is enough to tell the text from the ground, as the text is white by
            // default.
            if (pixels[at] < 128) continue;
            ++lit;
            // Rows are read from the bottom; the composite counts from the top.
            const float y = static_cast<float>(89 - row) + 0.5f;
            if (!track->hitTest(static_cast<float>(x) + 0.5f, y)) ++outside;
        }
    }
    // Guards the next check, which a picture without text would pass.
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    // The text stands in the middle of the composite.
    EXPECT_TRUE(track->hitTest(80.0f, 45.0f));
    EXPECT_FALSE(track->hitTest(2.0f, 2.0f));
}

// Offers the track resources it has to refuse and checks both the refusal and its code.
TEST_F(TextTrack, TakesOnlyResourcesOfItsKinds) {
    KYTextTrackImpl* track = placed();
    ASSERT_NE(track, nullptr);
    const KYZUResource style = package("style", 7, R"(,"style":{"fill":"#FFFF0000"})");
    // Has a style's type but a path where nothing lies, so it is invalid whatever it is offered
    // for.
    const KYZUResource notStyle(KYZUResourceTypeTextStyle, dir.file("nowhere"));
    ASSERT_TRUE(style.isValid());
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    EXPECT_FALSE(track->setBubble(style, &error));
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    EXPECT_FALSE(track->setBubble(notStyle, &error));
    // This resource is both invalid and of the wrong kind for a bubble; validity is reported
    // first.
    EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE);
    EXPECT_EQ(track->addTextAnimation(style, 1.0, 0, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    EXPECT_FALSE(track->setTextStyle(project.solid(4, 4, kytest::Rgba{0, 0, 0, 255}), &error));
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    // The refused resource must not have been kept as the track's style.
    EXPECT_EQ(track->textStyle(), nullptr);
    EXPECT_EQ(track->addTextAnimationCopy(nullptr, 0, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE);
}

// A style writes its values into the track's own attributes, where later setters can change them.
// Cloning and removing the style both treat those later changes as lost.
TEST_F(TextTrack, AStyleSetsColoursAndACopyTakesTheStyleAgain) {
    KYTextTrackImpl* track = placed();
    ASSERT_NE(track, nullptr);
    // Colours are written as alpha, red, green, blue: #FFFF0000 is opaque red. The last member,
    // with the stroke over the fill, shows up as stroke style 0.
    const KYZUResource style = package(
        "style", 7, R"(,"style":{"fill":"#FFFF0000","stroke":"#FF00FF00","width":4,"strokeOverFill":true})");
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    ASSERT_TRUE(track->setTextStyle(style, &error));
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    ASSERT_NE(track->textStyle(), nullptr);
    EXPECT_FLOAT_EQ(track->fillColor().g, 0.0f);
    EXPECT_FLOAT_EQ(track->strokeColor().g, 1.0f);
    EXPECT_FLOAT_EQ(track->strokeWidth(), 4.0f);
    EXPECT_EQ(track->strokeStyle(), 0);

    // Colours changed after the style give way to the style's in a copy.
    track->setFillColor({0.0f, 0.0f, 1.0f, 1.0f});
    track->setTracking(20);
    auto* copy = dynamic_cast<KYZUTextTrack*>(project.manager().cloneTrack(track->uuid()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), KYZUTrackTypeText);
    // The original is blue by now, yet the copy is the style's red. Tracking, which this style
    // does not name, is copied as it stands.
    EXPECT_FLOAT_EQ(copy->fillColor().r, 1.0f);
    EXPECT_FLOAT_EQ(copy->fillColor().b, 0.0f);
    EXPECT_EQ(copy->tracking(), 20);
    EXPECT_EQ(copy->content(), "Hello");
    ASSERT_NE(copy->textStyle(), nullptr);
    EXPECT_DOUBLE_EQ(copy->duration(), 6.0);

    track->removeTextStyle();
    EXPECT_EQ(track->textStyle(), nullptr);
    // Removing the style brings back the defaults, not the blue set by hand: red is 1 here and
    // would be 0 for blue.
    EXPECT_FLOAT_EQ(track->fillColor().b, 1.0f);
    EXPECT_FLOAT_EQ(track->fillColor().r, 1.0f);
    EXPECT_FLOAT_EQ(track->strokeWidth(), 0.0f);
    EXPECT_EQ(track->strokeStyle(), 1);
}

// Compares the stored text to the letter, so the order of members and the form of the numbers are
// part of what is kept.
TEST_F(TextTrack, StoresItsAttributesAndReadsThemBack) {
    KYTextTrackImpl* track = placed("Hi");
    ASSERT_NE(track, nullptr);
    track->setFillColor({1.0f, 0.0f, 0.0f, 1.0f});
    track->setStrokeWidth(2.0f);
    track->setTracking(5);
    track->setStrokeStyle(0);
    track->setDirection(1);
    track->setAlignment(2);
    const std::string stored = kytest::trackJsonOf(track);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, stored));
    // A reference into the parsed document, which has to stay alive while it is used.
    const rapidjson::Value& text = document["text_o"];
    ASSERT_TRUE(text.IsObject());
    // The style member is written only when a style is set, while the list of animations is there
    // even when empty.
    EXPECT_FALSE(text.HasMember("style_p"));
    EXPECT_TRUE(text.HasMember("t_anims"));
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    text["t_attr"].Accept(writer);
    // Colours are stored as unsigned decimals of the packed value: 4294901760 is 0xFFFF0000,
    // opaque red, and 4294967295 is opaque white.
    EXPECT_EQ(std::string(buffer.GetString()),
              std::string(R"({"cont":"Hi","f_color":4294901760,"s_color":4294967295,"s_width":2.0,)"
                          R"("f_size":40.0,"f_file":")") +
                  kDejaVuSans + R"(","tracking":5,"s_style":0,"direct_t":1,"align_t":2})");

    // The stored id is the original's: it goes first.
    project.manager().deleteTrack(track->uuid());
    auto* read = dynamic_cast<KYTextTrackImpl*>(kytest::readTrack(project.manager(), stored));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->dirtyBits(), KYTextTrackImpl::kDirtyAll);
    // Storing the read track again must give the same text, which also covers the members not
    // compared above, such as the id.
    EXPECT_EQ(kytest::trackJsonOf(read), stored);
}

// Reads tracks from handwritten JSON. A member of the wrong kind is passed over and leaves its
// default without spoiling the rest of the track, and a style is applied after the stored
// attributes.
TEST_F(TextTrack, ReadsOnlyAttributesOfTheirKindAndTakesTheStyleOverThem) {
    const std::string style = kytest::packageFolder(dir, "style", [] {
        std::string config = kytest::packageConfig(7);
        config.insert(config.size() - 1, R"(,"style":{"fill":"#FFFF0000","width":3})");
        return config;
    }());
    struct Case {
        const char* what;
        std::string attributes;
        std::string extra;
        uint32_t fill;
        float strokeWidth;
        float fontSize;
        int tracking;
        std::string content;
    } cases[] = {
        {"members of another kind", R"({"f_color":-5,"s_width":"2","tracking":1.5,"cont":7,"f_size":12})", "",
         0xFFFFFFFFu, 0.0f, 12.0f, 0, ""},
        {"plain values", R"({"f_color":4278190335,"s_width":1.5,"tracking":-3,"cont":"ok","f_size":20.5})",
         "", 0xFF0000FFu, 1.5f, 20.5f, -3, "ok"},
        {"a style over stored colours", R"({"f_color":4278190335,"s_width":1.5,"cont":"ok"})",
         R"(,"style_p":{"type":6,"path":")" + style + R"("})", 0xFFFF0000u, 3.0f, 40.0f, 0, "ok"},
    };
    for (const Case& c : cases) {
        const std::string json =
            R"({"type":2,"base":{"t_dur":2.0},"text_o":{"t_attr":)" + c.attributes + c.extra + "}}";
        auto* read = dynamic_cast<KYZUTextTrack*>(kytest::readTrack(project.manager(), json));
        ASSERT_NE(read, nullptr) << c.what;
        const KYZUColor fill = read->fillColor();
        // Packed again, so the colour is compared exactly as a whole number and not channel by
        // channel.
        EXPECT_EQ(KYVideoEngine::Core::TextBuilder::packArgb(fill.a, fill.r, fill.g, fill.b), c.fill)
            << c.what;
        EXPECT_FLOAT_EQ(read->strokeWidth(), c.strokeWidth) << c.what;
        EXPECT_FLOAT_EQ(read->fontSize(), c.fontSize) << c.what;
        EXPECT_EQ(read->tracking(), c.tracking) << c.what;
        EXPECT_EQ(read->content(), c.content) << c.what;
        // Only the case with extra text names a style, so a non-empty extra stands for one being
        // expected.
        EXPECT_EQ(read->textStyle() != nullptr, !c.extra.empty()) << c.what;
        EXPECT_DOUBLE_EQ(read->duration(), 2.0) << c.what;
    }
}
