// One small reproducer of each kind of hostile input: a document nested far
// too deep for every JSON reader (effect data and definitions among them), a composition that shows itself, a
// timeline of 100,000,000 frames, a picture header that claims gigapixels,
// a corrupt stream duration, shapes of huge and dense coordinates. Each
// must take its reader's failure path with a log line, run under the
// harness's watchdog (a hang aborts with the case's name), and leave the
// rest of its root drawing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/FFVideoReader.h"
#include "Render/Media/GifDecoder.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"
#include "Render/Template/RenderContext.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextImage.h"
#include "Render/text/TextSourceProvider.h"
#include "Render/text/animation/TextAnimatorGroup.h"
#include "tests/fuzz/FuzzGraphRoot.h"
#include "tests/fuzz/FuzzWatch.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

// The brackets are never closed, so the text is malformed as well as deep. Cases that expect
// "deeper than 512 levels" therefore show that the depth limit stopped the reader, not the missing
// end.
const std::string kDeep(200000, '[');

// A root whose own "witness" layer, a red 16 x 16 square at the top left,
// must still be drawn whatever else its compositions hold.
class WitnessRoot {
public:
    WitnessRoot() : mRoot(100) {
        RenderManager& root = mRoot.tpl().root();
        auto* witness = new RenderAVLayer(&root);
        // Fifty frames at 25 per second are two seconds, so frame 3, which expectStillDrawn
        // renders, lies inside the layer's time.
        witness->setDuration(TimeUnit(int64_t{50}, 25.0));
        root.addLayer(witness, false, LayerGroupType::Content);
        witness->setSourceKey("solid", true);
        witness->setPositionAt(Vec3(0.0f, 0.0f, 0.0f), 0);
    }

    kytest::FuzzGraphRoot& graph() { return mRoot; }

    // Renders frame 3 and checks one pixel inside the witness square. When renderFrame returns
    // false the pixels are not looked at, and the case rests on its other expectations and its log
    // line.
    void expectStillDrawn() {
        if (!mRoot.renderFrame(3)) return;
        RenderManager& root = mRoot.tpl().root();
        const std::vector<uint8_t> pixels = kytest::readTexturePixels(root.outputTexture().id(), 64, 48);
        // (4, 4) from the top left; rows come from the bottom.
        const size_t at = (static_cast<size_t>(48 - 1 - 4) * 64 + 4) * 4;
        // A short read-back ends the check here, before it is indexed. For 64 x 48 pixels of 4
        // bytes, at is (43 * 64 + 4) * 4 = 11024 of 12288 bytes.
        ASSERT_GE(pixels.size(), at + 4);
        EXPECT_GE(pixels[at], 250) << "the witness layer is not drawn";
        EXPECT_GE(pixels[at + 3], 250) << "the witness layer is not drawn";
    }

private:
    kytest::FuzzGraphRoot mRoot;
};

// Appends the lowest byte first: littleEndian(21921, 4), which is 0x55A1, gives A1 55 00 00. bytes
// may be at most 4, since a shift by 32 or more is undefined for a 32-bit value.
std::string littleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// An 89-byte BMP whose header claims 21921 x 1061688 pixels of 24 bits
// (65 GiB decoded), followed by a few bytes of them.
std::string hugeBmpHeader() {
    // The info header adds up to the 40 bytes its first field states: three fields of 4, two of 2
    // and 24 zero bytes. The claimed size is about 23.3 billion pixels, more than 32 bits can
    // count.
    const std::string info = littleEndian(40, 4) + littleEndian(21921, 4) + littleEndian(1061688, 4) +
                             littleEndian(1, 2) + littleEndian(24, 2) + std::string(24, '\0');
    const std::string pixels(35, '\x7F');
    // The file header takes 14 bytes, so the pixels start at 14 + 40 = 54, and 35 bytes of them
    // bring the file to the stated 89. A change to either part has to be carried into these two
    // numbers.
    return "BM" + littleEndian(89, 4) + littleEndian(0, 4) + littleEndian(54, 4) + info + pixels;
}

// A GIF screen descriptor of 65535 x 65535 and nothing else.
std::string hugeGifHeader() {
    // The length is passed because the text holds zero bytes: without it the string would end
    // after the 10 bytes before the first of them.
    return std::string("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00\x3B", 14);
}

// The background lasts 1 frame and the foreground 2, under a segment of 100,000,000. Filling the
// timeline by repeating them would take 100,000,000 and 50,000,000 copies, which is what the
// reader has to cap.
constexpr const char* kLongTimeline = R"({"type": 2, "version": "2.0.0", "fps": 25, "size": [64, 48],
    "assets": [{"key": "slot", "type": 3, "name": "src"},
               {"key": "red", "type": 4, "name": "#FFFF0000", "size": [16, 16]}],
    "sources": [{"name": "src", "duration": 100000000,
                 "layers": [{"type": 1, "ui_key": "_dynamic_img_", "range": [0, 0, 100000000]}]}],
    "segments": [{"name": "seg", "duration": 100000000,
                  "layers": [{"type": 1, "source": "slot", "ui_key": "dimg", "range": [0, 0, 100000000]}]}],
    "background": {"name": "bg", "duration": 1, "layers": [{"type": 1, "source": "red", "range": [0, 0, 1]}]},
    "foreground": {"name": "fg", "duration": 2, "layers": [{"type": 1, "source": "red", "range": [0, 0, 2]}]}})";

struct Case {
    const char* name;
    // The text the failure's log line holds.
    const char* logged;
    // Runs under the test's log capture and watchdog. A failed ASSERT leaves only this function,
    // so the test still ends the watch and checks the log afterwards.
    std::function<void(kytest::TempDir& dir)> run;
};

// Builds a composition of one layer whose given member names deep.json instead of holding its
// data. For "mask" the layer is {"type": 1, "source": "solid", "range": [0, 50], "mask":
// "deep.json"}; "focal" alone takes layer type 4.
std::string deepDataCase(const char* member) {
    return std::string(R"({"fps": 25, "duration": 50, "layers": [{"type": )") +
           (std::string(member) == "focal" ? "4" : "1") + R"(, "source": "solid", "range": [0, 50], ")" +
           member + R"(": "deep.json"}]})";
}

void deepDataFile(const char* member) {
    WitnessRoot root;
    // The file has to be in place before load() reads the composition that names it; otherwise the
    // case would meet a missing file, not a deep one.
    root.graph().tpl().writeData("deep.json", kDeep);
    root.graph().load(deepDataCase(member));
    root.expectStillDrawn();
}

const Case kCases[] = {
    {"ConfigNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir& dir) {
         dir.write("template/config.json", "{\"comps\": " + kDeep);
         Config config(dir.file("template"));
         EXPECT_FALSE(config.isValid());
         // A context built over the invalid config must still construct, and come out with no
         // layers.
         RenderContext context(&config, false, 0, -1);
         EXPECT_EQ(context.layerCount(), 0u);
     }},
    {"ReplaceConfigNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir&) {
         // The template itself is a good one, so the refusal can only come from the replacement
         // text, which is passed directly and not as a file.
         Config config(std::string(KY_SOURCE_DIR) + "/tests/data/templates/dynamic_basic");
         EXPECT_FALSE(config.readReplaceJson(kDeep, false));
     }},
    {"CompositionNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir&) {
         WitnessRoot root;
         root.graph().load(R"({"layers": )" + kDeep);
         EXPECT_EQ(root.graph().comp().layerCount(), 0u);
         root.expectStillDrawn();
     }},
    {"MaskDataNestedTooDeep", "is not read", [](kytest::TempDir&) { deepDataFile("mask"); }},
    {"TransformDataNestedTooDeep", "is not read", [](kytest::TempDir&) { deepDataFile("transform"); }},
    {"RemapDataNestedTooDeep", "is not read", [](kytest::TempDir&) { deepDataFile("remap"); }},
    {"FocalDataNestedTooDeep", "deeper than 512 levels", [](kytest::TempDir&) { deepDataFile("focal"); }},
    {"LayerStyleDataNestedTooDeep", "is not read",
     [](kytest::TempDir&) {
         WitnessRoot root;
         root.graph().tpl().writeData("deep.json", kDeep);
         root.graph().load(R"({"layers": [{"type": 1, "source": "solid", "range": [0, 50],
             "layerStyles": [{"name": "frameFX/enabled", "data": "deep.json"}]}]})");
         root.expectStillDrawn();
     }},
    {"EffectDataNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir&) {
         WitnessRoot root;
         root.graph().tpl().writeData("deep.json", kDeep);
         // The deep file is reached in two ways: as the whole data of the first effect, and as the
         // value of a single attribute inside the inline data of the second.
         root.graph().load(R"({"layers": [{"type": 1, "source": "solid", "range": [0, 50], "effects": [
             {"name": "ZU_Gamma", "data": "deep.json"},
             {"name": "ZU_Look_Up_Image", "data": {"layer": 0, "intensity": "deep.json"}}]}]})");
         root.expectStillDrawn();
     }},
    {"EffectDefinitionNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir&) {
         // No witness is needed here, as nothing is drawn: the effect is loaded by itself, and a
         // refused definition must leave it without parameters.
         kytest::FuzzGraphRoot root;
         root.tpl().writeData("deep.json", kDeep);
         GeneralEffectBase effect(&root.rootLayer());
         effect.load(kytest::parseJson(R"({"name": "TEST_Deep", "data": "deep.json"})"),
                     &root.tpl().config());
         EXPECT_EQ(effect.parameterCount(), 0u);
     }},
    {"TextPropertyNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir&) {
         Vec2 origin;
         EXPECT_EQ(TextBuilder::renderImage(kDeep, "", &origin, 1), nullptr);
     }},
    {"TextSourceNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir& dir) {
         // A provider is expected even for unreadable text, since the next line uses it without a
         // null check; it just has no animator groups. The unique_ptr takes over the raw pointer
         // that the factory returns.
         const std::unique_ptr<TextSourceProvider> provider(
             TextSourceProvider::createFromFile(dir.write("text.json", kDeep), nullptr, 1));
         EXPECT_TRUE(provider->animatorGroups().empty());
     }},
    {"TextAnimationPresetNestedTooDeep", "deeper than 512 levels",
     [](kytest::TempDir& dir) {
         EXPECT_FALSE(TextAnimatorGroup(dir.write("preset.json", kDeep)).isValid());
     }},
    {"CompositionShowingItself", "shows itself through its layers",
     [](kytest::TempDir&) {
         WitnessRoot root;
         root.graph().load(R"({"duration": 50, "layers": [
             {"type": 1, "uuid": "loop", "source": "self", "range": [0, 50], "ui_key": "k"},
             {"type": 131073, "uuid": "inline", "source": "self", "range": [0, 50]},
             {"type": 131073, "uuid": "mutual", "source": "other", "range": [0, 50]}]})");
         // The answers of these two calls do not matter, only that they return: a walk that
         // followed the layers' sources round the loop without a stop would overflow the stack or
         // hang until the watchdog aborts.
         RenderComp& comp = root.graph().comp();
         (void)comp.isAnimated();
         (void)comp.isDirty();
         root.graph().exercise();
         root.expectStillDrawn();
     }},
    {"TimelineOfAHundredMillionFrames", "would be repeated more than",
     [](kytest::TempDir& dir) {
         dir.write("template/config.json", kLongTimeline);
         Config config(dir.file("template"));
         config.renderSettings()->setPreviewScale(100);
         config.setUserMedia({std::string(KY_FIXTURE_DIR) + "/fuzz_picture.png"}, false);
         RenderContext context(&config, false, 0, -1);
         // The cap applies to the repeated layers and not to the timeline, which keeps its full
         // length.
         EXPECT_EQ(context.frameCount(), 100000000u);
         // The entrance, the segment's piece and at most 10,000 tiles each.
         EXPECT_LE(context.layerCount(), 20002u);
         // Without a GL context the case ends here, with the frame and layer counts already
         // checked. The expected log line must therefore come from building the context, not from
         // drawing.
         if (!kytest::GLTestEnvironment::context()) return;
         context.setCurrentTime(TimeUnit(int64_t{0}, 25.0));
         context.renderFrame(GLTexture());
         // The foreground's red square is drawn somewhere over the rest.
         const std::vector<uint8_t> pixels = kytest::readTexturePixels(context.outputTexture().id(), 64, 48);
         bool red = false;
         for (size_t at = 0; at + 3 < pixels.size(); at += 4)
             red = red || (pixels[at] >= 250 && pixels[at + 1] <= 5 && pixels[at + 2] <= 5);
         EXPECT_TRUE(red) << "the foreground is not drawn";
     }},
    {"ImageHeaderOfGigapixels", "claims 21921 x 1061688 pixels",
     [](kytest::TempDir& dir) {
         const std::string bytes = hugeBmpHeader();
         // Guards the builder: the header states 89 bytes, so any other length would test a
         // different kind of damage.
         ASSERT_EQ(bytes.size(), 89u);
         const std::string path = dir.write("huge.bmp", bytes);
         ImageLoader* loader = ImageLoader::instance();
         int width = 0, height = 0, format = 0;
         bool bottomUp = false;
         // The header has to be refused on each way in: reading the size alone, decoding from the
         // file and decoding from memory. The same file then goes through a media source and a
         // layer.
         EXPECT_FALSE(loader->readSize(path, width, height));
         EXPECT_EQ(loader->load(path, width, height, format, bottomUp), nullptr);
         const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
         EXPECT_EQ(loader->loadFromMemory(data, bytes.size(), width, height, format, bottomUp), nullptr);
         WitnessRoot root;
         RenderManager& manager = root.graph().tpl().root();
         AVSource* source = manager.findSource(manager.addFileSource(path, "huge", 0.0, ""));
         ASSERT_NE(source, nullptr);
         // Registering the picture still gives a source object, but an invalid one, and the layer
         // that names it must not keep the witness from being drawn.
         EXPECT_FALSE(source->isValid());
         root.graph().load(R"({"layers": [{"type": 1, "source": "huge", "range": [0, 50]}]})");
         root.expectStillDrawn();
     }},
    {"GifScreenOfGigapixels", "past the size limit",
     [](kytest::TempDir& dir) {
         const std::string path = dir.write("huge.gif", hugeGifHeader());
         EXPECT_EQ(GifDecoder(path, true).gifFile(), nullptr);
         EXPECT_EQ(GifDecoder(path, false).gifFile(), nullptr);
     }},
    {"CorruptStreamDuration", "past any range",
     [](kytest::TempDir&) {
         FFVideoReader reader(std::string(KY_FIXTURE_DIR) + "/fuzz_clip.mkv", 2);
         ASSERT_TRUE(reader.isValid());
         FFStreamProbe probe = reader.streamProbe();
         // A header whose time base, rate and start time multiply far past
         // 64 bits: the frame count must come out without overflowing.
         const AVRational base = probe.mStream->time_base;
         // The stream is reached through a pointer, so this changes the reader's own stream, while
         // the rate and start time below change only the local probe. INT_MAX squared is about
         // 4.6e18; times a start of the same size it reaches about 2e37, far past the 9.2e18 that
         // 64 signed bits hold.
         probe.mStream->time_base = AVRational{INT_MAX, 1};
         probe.mFrameRate = AVRational{INT_MAX, 1};
         probe.mStartPts = INT64_MIN / 2;
         EXPECT_EQ(reader.countFramesByScan(probe), 0);
         // Puts the time base back before the reader is destroyed. The check above is an EXPECT
         // and not an ASSERT, so this line runs even when it fails.
         probe.mStream->time_base = base;
     }},
    {"ShapeOfHugeCoordinates", "coordinate beyond",
     [](kytest::TempDir&) {
         WitnessRoot root;
         // Each coordinate fits a float, whose largest value is about 3.4e38, but their
         // differences need not: from 3e38 to -3e38 is 6e38, which becomes infinity. The last line
         // is an ordinary one among them.
         root.graph().load(R"({"layers": [{"type": 1, "source": "solid", "range": [0, 50], "mask": [[
             {"lines": [[[0, 0], [3e38, 0]], [[3e38, 0], [-3e38, 3e38], [1e30, -1e30], [0, 3e38]],
                        [[0, 3e38], [1e8, 1e8]], [[0, 0], [10, 10]]]}]]}]})");
         root.expectStillDrawn();
     }},
    {"ShapeOfDenseSegments", "are not read",
     [](kytest::TempDir&) {
         std::string lines;
         // Every segment starts at the origin and ends inside 64 x 48, so only their number is
         // extreme. For i = 100 the text is [[0, 0], [36, 28]]; the end points repeat after 192
         // segments.
         for (int i = 0; i < 40000; ++i) {
             if (i) lines += ",";
             lines += "[[0, 0], [" + std::to_string(i % 64) + ", " + std::to_string((i * 7) % 48) + "]]";
         }
         WitnessRoot root;
         root.graph().load(R"({"layers": [{"type": 1, "source": "solid", "range": [0, 50], "mask": [[
             {"lines": [)" +
                           lines + "]}]]}]}");
         root.expectStillDrawn();
     }},
};

class HostileInput : public ::testing::TestWithParam<Case> {};

// The case's name instead of its bytes in test output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// Runs one case with a fresh log capture and folder. The capture has to exist before the case
// starts, and it is searched only after the watch has ended, so the time limit covers the case
// alone.
TEST_P(HostileInput, TakesTheFailurePathWithALogLineAndTheRestStillDraws) {
    const Case& c = GetParam();
    kytest::LogCapture log;
    kytest::TempDir dir;
    // The same watchdog as the harness: a hang aborts, naming the case.
    kytest::FuzzWatch watch(c.name, 60.0);
    // A case has a single input, so its index is always 0 and the name given to the watch tells
    // the cases apart.
    watch.begin(0);
    c.run(dir);
    watch.end();
    EXPECT_TRUE(log.contains(c.logged)) << c.name << " logged no line with \"" << c.logged << "\"";
    // The captured log is printed only for a failed case, to show which path the reader took
    // instead.
    if (HasFailure()) {
        for (const std::string& line : log.lines()) std::fputs(line.c_str(), stderr);
    }
}

INSTANTIATE_TEST_SUITE_P(Reproducers, HostileInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The name becomes part of the test's name, so each case needs a
                             // unique one made of letters and digits, without spaces or dashes.
                             return std::string(info.param.name);
                         });
