// Text source providers on llvmpipe: the factory's choice, dirty logic,
// records, the older-GL provider against the instanced one, and frames.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextSourceProvider.h"
#include "Render/text/TextSourceProvider2.h"
#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/TextAnimatorGroup.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;
using kytest::parseJson;

namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes a builder with direct control of text and size. A font that fails to load is a non-fatal
// failure here, so the caller still gets a builder. Providers receive only the raw pointer, so a
// test declares the builder before the provider and it outlives it.
std::unique_ptr<TextBuilder> sans(const std::string& text, float size = 40.0f) {
    auto builder = std::make_unique<TextBuilder>(text, 1);
    EXPECT_TRUE(builder->setFont(kSans, "", ""));
    builder->setFontSize(size);
    return builder;
}

// A preset of one animator holding the given property objects, with frames
// 0 .. 9 at 10 fps.
std::unique_ptr<TextAnimatorGroup> preset(const std::string& properties) {
    // The argument is pasted in as the members of one animator object, so several properties are
    // joined with a bare comma, as in kFill + "," + kStroke.
    const auto doc = parseJson(R"({"fps": 10, "duration": 10, "animator": [{)" + properties + "}]}");
    auto group = std::make_unique<TextAnimatorGroup>(doc);
    EXPECT_TRUE(group->isValid()) << properties;
    return group;
}

// These four lists hold two different values each, so an animated value can move between frames.
// Tests that need a constant value write a list of one instead.
const std::string kOpacity = R"("opacity": {"value": [50, 60]})";
const std::string kFill = R"("text_fill": {"color": {"value": ["#FF0000", "#00FF00"]}})";
const std::string kStroke = R"("text_stroke": {"color": {"value": ["#0000FF", "#00FFFF"]}})";
const std::string kRotate = R"("rotate": {"value": [10, 20]})";

// Replaces one entry of the engine's GL table while it lives.
template <typename Entry>
class ScopedEntry {
public:
    // The initialiser list saves the old entry before the body overwrites it.
    ScopedEntry(Entry& entry, Entry replacement) : mEntry(entry), mSaved(entry) { entry = replacement; }
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early; without it
    // the following tests would run on the replaced entry.
    ~ScopedEntry() { mEntry = mSaved; }
    // A copy would put the saved entry back when it went, ending the replacement while the
    // original object still lived.
    ScopedEntry(const ScopedEntry&) = delete;
    ScopedEntry& operator=(const ScopedEntry&) = delete;

private:
    Entry& mEntry;
    Entry mSaved;
};

// GL entries are plain function pointers and carry no state, so the replacements find their
// settings and the real functions in globals.
const char* gFakeVersion = nullptr;
decltype(OpenGLSuite::glGetString) gRealGetString = nullptr;
const GLubyte* GLAPIENTRY fakeGetString(GLenum name) {
    // A null gFakeVersion is handed on as a null string, which is how the factory test plays a
    // context that reports no version.
    if (name == GL_VERSION) return reinterpret_cast<const GLubyte*>(gFakeVersion);
    return gRealGetString(name);
}

int gDraws = 0;
decltype(OpenGLSuite::glDrawArraysInstanced) gRealDrawInstanced = nullptr;
decltype(OpenGLSuite::glDrawElements) gRealDrawElements = nullptr;
void GLAPIENTRY countedDrawInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    ++gDraws;
    gRealDrawInstanced(mode, first, count, instances);
}
void GLAPIENTRY countedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++gDraws;
    gRealDrawElements(mode, count, type, indices);
}

// Counts the draw calls of both providers while it lives.
struct DrawCounter {
    // Each comma expression first stores the real function in its global, then yields the table
    // entry itself for ScopedEntry to bind to. In the other order the global would hold the
    // counting function, which would call itself without end. For the same reason two counters
    // must not live at once.
    DrawCounter()
        : instanced((gRealDrawInstanced = openGLSuite()->glDrawArraysInstanced,
                     openGLSuite()->glDrawArraysInstanced),
                    countedDrawInstanced),
          elements((gRealDrawElements = openGLSuite()->glDrawElements, openGLSuite()->glDrawElements),
                   countedDrawElements) {
        gDraws = 0;
    }
    ScopedEntry<decltype(OpenGLSuite::glDrawArraysInstanced)> instanced;
    ScopedEntry<decltype(OpenGLSuite::glDrawElements)> elements;
};

// The result of uploadTexture is ignored, so that an empty text, for which it returns false, can
// still be read back as a picture.
kytest::RgbaImage frameOf(TextSourceProvider& provider) {
    GLTexture texture;
    provider.uploadTexture(nullptr, texture);
    return kytest::texturePicture(texture, provider.destinationWidth(), provider.destinationHeight());
}

// Adds up byte 3 of each RGBA pixel. An opaque pixel counts 255, so four of them (1020) pass a
// limit of 1000, and a sum of 0 means that nothing is visible.
uint64_t alphaSum(const kytest::RgbaImage& image) {
    uint64_t sum = 0;
    for (size_t i = 3; i < image.pixels().size(); i += 4) sum += image.pixels()[i];
    return sum;
}

// Runs over the bytes of a and reads b at the same index, so b must be at least as large. The
// caller asserts equal bounds first.
int maxChannelDifference(const kytest::RgbaImage& a, const kytest::RgbaImage& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        worst = std::max(worst, std::abs(int(a.pixels()[i]) - int(b.pixels()[i])));
    return worst;
}

}  // namespace

TEST(TextSourceProvider, FactoryChoosesByGLVersion) {
    OpenGLSuite* gl = openGLSuite();
    // Stored before the entry is replaced; afterwards it would read back the fake, which would
    // then call itself for names other than GL_VERSION.
    gRealGetString = gl->glGetString;
    ScopedEntry<decltype(OpenGLSuite::glGetString)> fake(gl->glGetString, fakeGetString);
    auto builder = sans("Hi");
    // Among these cases only desktop versions from 3.0 on give the instanced provider. The ES
    // string gives the older one although its number is 3.2, and so does a missing version.
    const struct {
        const char* version;
        bool instanced;
    } cases[] = {
        {"2.1 Mesa 22.3.6", false},
        {"3.0 Mesa 22.3.6", true},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true},
        {"OpenGL ES 3.2 Mesa 22.3.6", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        // The version changes from round to round in one process, so a choice remembered from the
        // first call would fail at the second case.
        gFakeVersion = c.version;
        const std::unique_ptr<TextSourceProvider> made(
            TextSourceProvider::createFromBuilder(builder.get(), nullptr, true));
        const bool older = dynamic_cast<TextSourceProvider2*>(made.get()) != nullptr;
        EXPECT_EQ(!older, c.instanced) << (c.version ? c.version : "(no version)");
        const std::unique_ptr<TextSourceProvider> fromFile(
            TextSourceProvider::createFromFile("", nullptr, 1));
        EXPECT_EQ(dynamic_cast<TextSourceProvider2*>(fromFile.get()) == nullptr, c.instanced);
    }
}

TEST(TextSourceProvider, ChangesSetDirtyBitsAndApplyUntilTheFrameIsDrawn) {
    auto builder = sans("Hi");
    builder->setStrokeWidth(4.0f);
    TextSourceProvider provider(builder.get(), nullptr, false);
    // 15 is binary 1111: a new provider starts with its four low bits set, and they read 0 once
    // the first frame has been uploaded.
    EXPECT_EQ(provider.dirtyBits(), 15u);
    ASSERT_TRUE(provider.update(0, 0.0, true));
    GLTexture texture;
    EXPECT_TRUE(provider.uploadTexture(nullptr, texture));
    EXPECT_EQ(provider.dirtyBits(), 0u);

    // A set equal to the current (cleared) one marks nothing, but replaces it.
    TextChangeSet cleared;
    cleared.clear();
    provider.applyChanges(&cleared);
    EXPECT_EQ(provider.dirtyBits(), 0u);
    provider.applyChanges(nullptr);
    EXPECT_EQ(provider.dirtyBits(), 0u);

    // A width that goes to or from 0 switches the stroke on or off and needs another shader. From
    // 4 to 6 there is a stroke both times, so the shader stays.
    const struct {
        float from;
        float to;
        bool shader;
    } widths[] = {{4, 6, false}, {0, 6, true}, {6, 0, true}};
    for (const auto& w : widths) {
        builder->setStrokeWidth(w.from);
        TextChangeSet set;
        set.setStrokeWidth(w.to);
        provider.applyChanges(&set);
        // applyChanges sets exactly these two bits, also for the widths that need a new shader.
        // DirtyShader appears in update, when the new width meets the one in the builder.
        EXPECT_EQ(provider.dirtyBits(), TextSourceProvider::DirtyAnimation | TextSourceProvider::DirtyText);
        provider.update(1, 0.0, true);
        EXPECT_EQ((provider.dirtyBits() & TextSourceProvider::DirtyShader) != 0, w.shader)
            << w.from << " -> " << w.to;
        EXPECT_FLOAT_EQ(builder->strokeWidth(), w.to);
        // Drawing clears the bits. Without it the shader bit of this round would still be set in
        // the exact comparison of the next one.
        provider.uploadTexture(nullptr, texture);
    }
    TextChangeSet order;
    order.setStrokeOverFill(true);
    provider.applyChanges(&order);
    provider.update(2, 0.0, true);
    EXPECT_TRUE(provider.dirtyBits() & TextSourceProvider::DirtyShader);
    // The two flags have opposite senses: stroke over fill set to true in the change set arrives
    // in the builder as fillOverStroke 0.
    EXPECT_EQ(builder->fillOverStroke(), 0);
    provider.uploadTexture(nullptr, texture);

    // The set's fields are applied again at every update until a frame is drawn.
    TextChangeSet size;
    size.setFontSize(30);
    size.setText("Ho");
    provider.applyChanges(&size);
    provider.update(3, 0.0, true);
    // Changed behind the provider's back: the pending set writes its 30 over this 12 at the next
    // update.
    builder->setFontSize(12.0f);
    provider.update(4, 0.0, true);
    EXPECT_FLOAT_EQ(builder->fontSize(), 30.0f);
    EXPECT_EQ(builder->text(), "Ho");
    provider.uploadTexture(nullptr, texture);
    EXPECT_EQ(provider.changes().changeBits(), 0u);
    // The same overwrite once more, now with the set emptied by the drawn frame, so the 12
    // survives the update.
    builder->setFontSize(12.0f);
    provider.update(5, 0.0, true);
    EXPECT_FLOAT_EQ(builder->fontSize(), 12.0f);
}

TEST(TextSourceProvider, RecordsPerCharacterFollowTheAnimatedSet) {
    // The floats of a record add up. The instanced base is 10 and the older one 4; opacity adds 1
    // and a fill colour 4. A stroke colour adds 4 only with a stroke width above 0, which is why
    // kStroke at width 0 stays at the base. All three at width 2 give 10 + 1 + 4 + 4 = 19 and 4 +
    // 1 + 4 + 4 = 13.
    const struct {
        std::string properties;
        float strokeWidth;
        int instanceFloats;
        int vertexFloats;
    } cases[] = {
        {"", 0, 10, 4},
        {kOpacity, 0, 11, 5},
        {kFill, 0, 14, 8},
        {kStroke, 0, 10, 4},
        {kFill + "," + kStroke, 2, 18, 12},
        {kOpacity + "," + kFill + "," + kStroke, 2, 19, 13},
    };
    for (const auto& c : cases) {
        for (bool older : {false, true}) {
            auto builder = sans("Hey");
            builder->setStrokeWidth(c.strokeWidth);
            std::unique_ptr<TextSourceProvider> provider;
            if (older)
                provider = std::make_unique<TextSourceProvider2>(builder.get(), nullptr, true);
            else
                provider = std::make_unique<TextSourceProvider>(builder.get(), nullptr, true);
            std::unique_ptr<TextAnimatorGroup> group;
            if (!c.properties.empty()) {
                group = preset(c.properties);
                provider->setAnimatorGroups({group.get()});
            }
            ASSERT_TRUE(provider->update(0, 0.0, true)) << c.properties;
            const int floats = older ? c.vertexFloats : c.instanceFloats;
            // "Hey" has three characters. The instanced provider writes one record for each, the
            // older one a record for each of the four corners, 3 * 4 = 12. With all three
            // properties that makes 3 * 19 = 57 floats against 12 * 13 = 156.
            const size_t records = older ? 12 : 3;
            EXPECT_EQ(provider->floatsPerRecord(), floats) << c.properties << " older " << older;
            EXPECT_EQ(provider->vertexData().size(), records * floats);
            // Every variant compiles and draws the glyphs.
            EXPECT_GT(alphaSum(frameOf(*provider)), 0u) << c.properties << " older " << older;
        }
    }
}

TEST(TextSourceProvider, ACharacterNoActiveGroupColouredCarriesAnInvalidFillAndStaysVisible) {
    auto builder = sans("Hey");
    builder->setFillColor(0xFF00FF00u);
    TextSourceProvider provider(builder.get(), nullptr, true);
    auto group = preset(kFill);
    provider.setAnimatorGroups({group.get()});
    // Updated by seconds with no active window: the group never applies.
    ASSERT_TRUE(provider.update(0, 0.0, false));
    // The fill keeps its four floats, 10 + 4, because the record follows the properties a group
    // has and not whether the group is active.
    ASSERT_EQ(provider.floatsPerRecord(), 14);
    for (int i = 0; i < 3; ++i) {
        // Floats 10 to 13 are the character's fill. No colour has negative channels, so -1 can
        // stand for "not set".
        for (int k = 10; k < 14; ++k) EXPECT_EQ(provider.vertexData()[i * 14 + k], -1.0f);
    }
    const kytest::RgbaImage frame = frameOf(provider);
    // Drawn in the builder's green.
    int greenest = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const uint8_t* p = frame.at(x, y);
            // Green minus red over opaque pixels: the builder's green gives 255, whereas the red
            // that the preset starts with would give -255 and leave the maximum at 0.
            if (p[3] == 255) greenest = std::max(greenest, int(p[1]) - int(p[0]));
        }
    }
    EXPECT_GT(greenest, 200);
}

TEST(TextSourceProvider, OlderGLIndicesAndAttributes) {
    auto builder = sans("abc");
    builder->setStrokeWidth(2.0f);
    TextSourceProvider2 provider(builder.get(), nullptr, true);
    auto group = preset(kFill + "," + kStroke);
    provider.setAnimatorGroups({group.get()});
    ASSERT_TRUE(provider.update(0, 0.0, true));
    // Six indices a character, for two triangles that share the edge between corners 0 and 2: 0,
    // 1, 2 and 2, 0, 3. Each further character adds 4, so the second has 4, 5, 6 and 6, 4, 7.
    EXPECT_EQ(provider.indices(),
              (std::vector<uint32_t>{0, 1, 2, 2, 0, 3, 4, 5, 6, 6, 4, 7, 8, 9, 10, 10, 8, 11}));
    // Twelve corners of 12 floats: the base of 4, then 4 for the fill and 4 for the stroke.
    EXPECT_EQ(provider.vertexData().size(), 12u * 12u);
    // The checks on attributes need a finished draw, so the frame is drawn here although its
    // picture is not used.
    frameOf(provider);
    // position, input_uv, fill, stroke.
    EXPECT_EQ(provider.enabledAttributes(), 4);
    for (GLuint i = 0; i < 4; ++i) {
        // Starts at 1 so that a query that writes nothing fails the check. GL itself is asked
        // here, since an attribute left enabled would reach into later draws.
        GLint enabled = 1;
        openGLSuite()->glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << i;
    }
    // Corner 1 of a quad is its left edge, one cell height below corner 0.
    const auto& v = provider.vertexData();
    // A record is 12 floats long, so v[12] and v[13] are the x and y of corner 1. Larger y lies
    // further down.
    EXPECT_FLOAT_EQ(v[0], v[12]);
    EXPECT_GT(v[12 + 1], v[1]);
}

TEST(TextSourceProvider, OlderGLPixelsMatchTheInstancedOnes) {
    const struct {
        const char* name;
        const char* text;
        int direction;
        std::string properties;
    } cases[] = {
        {"horizontal", "Hello, wörld", 0, ""},
        {"horizontal animated", "Hello, wörld", 0, kRotate + "," + kFill + "," + kOpacity},
        {"vertical", "Hé ab", 1, kFill},
    };
    for (const auto& c : cases) {
        kytest::RgbaImage frames[2];
        Rect bounds[2];
        // The loop variable both chooses the provider and indexes the results: 0 is the instanced
        // one, 1 the older one.
        for (int older = 0; older < 2; ++older) {
            auto builder = sans(c.text);
            builder->setDirection(c.direction);
            builder->setStrokeWidth(2.0f);
            // Stroke and fill differ strongly in red, green and blue, so a mix-up of the two in
            // one provider would show in the pixel comparison.
            builder->setStrokeColor(0xFF2040FFu);
            builder->setFillColor(0xFFFFC000u);
            std::unique_ptr<TextSourceProvider> provider;
            if (older)
                provider = std::make_unique<TextSourceProvider2>(builder.get(), nullptr, true);
            else
                provider = std::make_unique<TextSourceProvider>(builder.get(), nullptr, true);
            std::unique_ptr<TextAnimatorGroup> group;
            if (!c.properties.empty()) {
                group = preset(c.properties);
                provider->setAnimatorGroups({group.get()});
            }
            ASSERT_TRUE(provider->update(0, 0.0, true));
            frames[older] = frameOf(*provider);
            bounds[older] = provider->textBounds();
            // textBounds holds whole numbers already, as TextRectangles checks, so the casts drop
            // nothing.
            EXPECT_EQ(provider->destinationWidth(), int(bounds[older].width())) << c.name;
            EXPECT_EQ(provider->destinationHeight(), int(bounds[older].height())) << c.name;
        }
        // An ASSERT, because the comparison below reads both pictures by the size of the first.
        ASSERT_EQ(bounds[0], bounds[1]) << c.name;
        EXPECT_GT(alphaSum(frames[0]), 1000u) << c.name;
        // A difference of 2 in 255 leaves room for rounding between the two ways of drawing; a
        // misplaced glyph or a wrong colour would exceed it by far.
        EXPECT_LE(maxChannelDifference(frames[0], frames[1]), 2) << c.name;
    }
}

TEST(TextSourceProvider, EmptyTextTextures) {
    auto builder = sans("");
    TextSourceProvider provider(builder.get(), nullptr, false);
    EXPECT_FALSE(provider.update(0, 0.0, true));
    GLTexture texture;
    // False says that there are no glyphs, not that there is no texture: a 10 by 10 one is still
    // made, and it is read back next.
    EXPECT_FALSE(provider.uploadTexture(nullptr, texture));
    kytest::RgbaImage frame = kytest::texturePicture(texture, 10, 10);
    ASSERT_EQ(provider.destinationWidth(), 10);
    ASSERT_EQ(provider.destinationHeight(), 10);
    for (size_t i = 0; i < frame.pixels().size(); i += 4) {
        // The empty picture is transparent white: the colour bytes are not 0 although alpha is.
        ASSERT_EQ(frame.pixels()[i], 255);
        ASSERT_EQ(frame.pixels()[i + 3], 0);
    }

    // After a text, an empty one keeps the last size, cleared.
    builder->setText("Hi");
    // The text was set on the builder directly, so the provider is told by hand that it changed.
    provider.markTextDirty();
    ASSERT_TRUE(provider.update(1, 0.0, true));
    // Copied while the text is still there, to compare with the size of the empty frame.
    const Rect last = provider.textBounds();
    EXPECT_GT(alphaSum(frameOf(provider)), 0u);
    builder->setText("");
    provider.markTextDirty();
    EXPECT_FALSE(provider.update(2, 0.0, true));
    // frameOf starts with a new texture each time, so the size that is kept must come from the
    // provider and not from the texture drawn before.
    frame = frameOf(provider);
    EXPECT_EQ(provider.destinationWidth(), int(last.width()));
    EXPECT_EQ(alphaSum(frame), 0u);
}

TEST(TextSourceProvider, NothingChangedDrawsNothing) {
    auto builder = sans("Hey");
    auto group = preset(R"("rotate": {"value": [10]})");
    for (bool older : {false, true}) {
        std::unique_ptr<TextSourceProvider> provider;
        if (older)
            provider = std::make_unique<TextSourceProvider2>(builder.get(), nullptr, true);
        else
            provider = std::make_unique<TextSourceProvider>(builder.get(), nullptr, true);
        provider->setAnimatorGroups({group.get()});
        // A new counter each round puts gDraws back to 0, and it is gone before the next round
        // makes its own.
        DrawCounter counter;
        GLTexture first, second;
        provider->update(0, 0.0, true);
        EXPECT_TRUE(provider->uploadTexture(nullptr, first));
        const std::vector<float> records = provider->vertexData();
        // A constant group: later updates find nothing to rebuild or draw.
        provider->update(1, 0.0, true);
        EXPECT_FALSE(provider->isDirty());
        EXPECT_TRUE(provider->uploadTexture(nullptr, second));
        // Equal ids mean that the second upload handed out the texture already drawn. That is why
        // two uploads end in a single draw call.
        EXPECT_EQ(first.id(), second.id());
        EXPECT_EQ(gDraws, 1) << "older " << older;
        // Marking the animation alone rebuilds nothing while no value moved.
        provider->markAnimationDirty();
        provider->update(2, 0.0, true);
        EXPECT_EQ(provider->vertexData(), records);
        // A new layout keeps the animated values.
        provider->markLayoutDirty();
        provider->update(3, 0.0, true);
        EXPECT_EQ(provider->vertexData(), records);
    }
}

TEST(TextSourceProvider, TextRectangles) {
    auto builder = sans("Hey you");
    builder->setAlign(2);
    TextSourceProvider provider(builder.get(), nullptr, false);
    // Before the first update nothing is laid out, and the rectangle is empty.
    EXPECT_EQ(provider.getPureTextRectWithoutAnim(), Rect());
    ASSERT_TRUE(provider.update(0, 0.0, true));
    const Rect pure = provider.getPureTextRectWithoutAnim();
    // With align 2 the line is centred on the origin: a width of 100 would start at x = -50.
    EXPECT_NEAR(pure.x(), -pure.width() / 2.0f, 1e-3f);
    const Rect b = provider.bounds();
    // Position is rounded down and size up, each on its own: x 1.5 and width 10.2 become 1 and 11.
    EXPECT_EQ(provider.textBounds(),
              Rect(std::floor(b.x()), std::floor(b.y()), std::ceil(b.width()), std::ceil(b.height())));

    builder->setDirection(1);
    provider.markTextDirty();
    ASSERT_TRUE(provider.update(1, 0.0, true));
    const Rect turned = provider.getPureTextRectWithoutAnim();
    // The line turned a quarter: its length runs down.
    EXPECT_NEAR(turned.height(), pure.width(), 1.0f);
    EXPECT_LT(turned.width(), turned.height());
}

TEST(TextSourceProvider, GroupsFollowFramesSecondsOrTheOverride) {
    auto builder = sans("Hey");
    TextSourceProvider provider(builder.get(), nullptr, true);
    auto group = preset(kRotate);
    provider.setAnimatorGroups({group.get()});
    // The first call lands on frame 0, not 1. The group becomes active without a window of
    // seconds, since nextFrame goes by frames.
    EXPECT_TRUE(provider.nextFrame(nullptr));
    EXPECT_EQ(provider.frameCounter(), 0);
    EXPECT_TRUE(group->isActive());
    // By seconds the default window of 0 s is never active.
    provider.update(1, 0.5, false);
    EXPECT_FALSE(group->isActive());
    group->setActiveDuration(10.0);
    // The override takes the place of the seconds passed in. 99.0 lies outside the window of 10 s
    // and 0.5 inside, so an active group shows which of the two was used.
    provider.setTimeOverride(0.5);
    provider.update(2, 99.0, false);
    EXPECT_TRUE(group->isActive());
    provider.update(3, 0.0, true);
    EXPECT_TRUE(group->isActive());
    // The override also wins over frame numbers: 20 s is past the window, so the group goes
    // inactive even though this update asks for frames.
    provider.setTimeOverride(20.0);
    provider.update(4, 0.0, true);
    EXPECT_FALSE(group->isActive());
}

TEST(TextSourceProvider, TextSourceDocumentWithKeyedTextsAndAnEmbeddedPreset) {
    const auto doc =
        parseJson(R"({"text_property": {"default": "One", "size": 30, "font_file": "nowhere.ttf"},
        "document": {"value": [{"index": 0, "value": "One"}, {"index": 5, "value": "Two two"}]},
        "fps": 10, "duration": 10, "animator": [{"rotate": {"value": [0, 5]}}]})");
    for (bool animate : {true, false}) {
        TextSourceProvider provider(doc, nullptr, animate);
        EXPECT_FLOAT_EQ(provider.textBuilder()->fontSize(), 30.0f);
        ASSERT_EQ(provider.animatorGroups().size(), animate ? 1u : 0u);
        // The keyed texts count as an animation of their own, with the Document bit, although the
        // animator list names only the rotation. With animate off neither takes part.
        EXPECT_EQ(provider.animatedMask(), animate ? (BaseAnimation::Document | BaseAnimation::Rotate) : 0u);
        // Frame 1 lies between the keys at 0 and 5 and holds the earlier text; frame 6 below is
        // past the second key.
        ASSERT_TRUE(provider.update(1, 0.0, false));
        EXPECT_EQ(provider.textBuilder()->text(), "One");
        // Keyed texts go by frame number, also when the groups go by seconds.
        provider.update(6, 0.1, false);
        EXPECT_EQ(provider.textBuilder()->text(), animate ? "Two two" : "One");
        // One entry a character, the space included: "Two two" has 7 and "One" has 3.
        EXPECT_EQ(provider.layoutData().size(), animate ? 7u : 3u);
    }
    // A file that cannot be read leaves the empty default builder.
    TextSourceProvider missing("/nonexistent/text.json", nullptr, true);
    EXPECT_TRUE(missing.animatorGroups().empty());
    EXPECT_FALSE(missing.update(0, 0.0, true));
    GLTexture texture;
    EXPECT_FALSE(missing.uploadTexture(nullptr, texture));
    EXPECT_EQ(missing.destinationWidth(), 10);
}

TEST(TextSourceProvider, VerticalWideCharactersTurnAboutADifferentPivotInTheOlderGLProvider) {
    std::vector<float> records[2];
    for (int older = 0; older < 2; ++older) {
        auto builder = sans("aé");
        builder->setDirection(1);
        std::unique_ptr<TextSourceProvider> provider;
        if (older)
            provider = std::make_unique<TextSourceProvider2>(builder.get(), nullptr, true);
        else
            provider = std::make_unique<TextSourceProvider>(builder.get(), nullptr, true);
        auto group = preset(R"("rotate": {"value": [30]})");
        provider->setAnimatorGroups({group.get()});
        ASSERT_TRUE(provider->update(0, 0.0, true));
        records[older] = provider->vertexData();
    }
    // The first corner of each quad: the instanced affine applied to (0, 0)
    // against the older provider's first vertex of the character.
    const auto corner = [&](int character, int older) {
        // Rotation alone adds no floats to a record. A corner therefore takes 4 floats and a quad
        // 16, against 10 for an instance, and character 1 starts at 16 or at 10.
        if (older) return Vec2(records[1][character * 16], records[1][character * 16 + 1]);
        // Floats 6 and 9 are the affine's translation, which is where it sends (0, 0).
        return Vec2(records[0][character * 10 + 6], records[0][character * 10 + 9]);
    };
    // The a has the same corner in both providers and the é must not, so making the two pivots
    // agree fails this test. The vertical case of the pixel comparison has no rotation.
    EXPECT_TRUE(corner(0, 0).fuzzyEquals(corner(0, 1), 1e-3f));
    EXPECT_FALSE(corner(1, 0).fuzzyEquals(corner(1, 1), 0.5f));
}
