// Mutated template descriptions and replace configurations through every
// reader of this folder. The mutator is deterministic (fixed seeds), so a
// failure repeats; under the sanitizer build any read past an array, wrong
// type read or unbounded walk shows as a report.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <random>
#include <string>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/CameraConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"
#include "Render/Template/MediaReplaceAttr.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/Template/StickerConfig.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/Template/TextReplaceAttr.h"
#include "tests/Template/TemplateFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceFuzzGraph.h"
#include "tests/support/ReplaceTestTemplate.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

// Edits a JSON document at random places: values change kind or take edge
// values, members and elements go or are duplicated, parts of the document
// are copied elsewhere (so names repeat and compositions nest each other),
// and now and then the text itself is cut or garbled.
class JsonMutator {
public:
    // mt19937 gives the same raw numbers for a seed everywhere, but uniform_int_distribution may
    // map them differently in another standard library, so a document's index is only comparable
    // within one toolchain.
    explicit JsonMutator(unsigned seed) : mRandom(seed) {}

    // Makes 1 to 4 edits on the parsed tree, writes it back as compact text and garbles about one
    // result in five. The ungarbled ones are still valid JSON, so they get past the parser and
    // reach the readers' own checks. A seed that does not parse skips the edits.
    std::string mutate(const std::string& seed) {
        rapidjson::Document document;
        document.Parse(seed.c_str());
        std::string text = seed;
        if (!document.HasParseError()) {
            const int edits = 1 + pick(4);
            for (int i = 0; i < edits; ++i) editOnce(document);
            text = write(document);
        }
        if (pick(5) == 0) garble(text);
        return text;
    }

private:
    // Gives 0 to count - 1, both included. The count must be at least 1, as the distribution needs
    // a low end that is not above its high end. Each call advances mRandom, so one more draw
    // anywhere changes the documents that follow.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(mRandom); }

    static std::string write(const rapidjson::Value& value) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        // The writer escapes control characters, so the buffer has no inner null byte and the
        // conversion from a C string keeps the whole text.
        return buffer.GetString();
    }

    // Lists a value before its children, root first: {"a": [1, 2]} gives the object, the array, 1
    // and 2. Member names are not listed. The pointers reach into the tree and hold only until it
    // changes.
    static void collect(rapidjson::Value& value, std::vector<rapidjson::Value*>& out) {
        out.push_back(&value);
        if (value.IsObject()) {
            for (auto& member : value.GetObject()) collect(member.value, out);
        } else if (value.IsArray()) {
            for (auto& element : value.GetArray()) collect(element, out);
        }
    }

    void editOnce(rapidjson::Document& document) {
        std::vector<rapidjson::Value*> values;
        // Collected afresh for each edit, because the one before may have moved or freed values.
        // The root is in the list, so pick gets at least 1.
        collect(document, values);
        rapidjson::Value& target = *values[static_cast<size_t>(pick(static_cast<int>(values.size())))];
        auto& allocator = document.GetAllocator();
        // Two of the six outcomes set a scalar, so that edit comes up a third of the time. An
        // outcome that does not suit the target, such as a removal from a number, changes nothing.
        switch (pick(6)) {
            case 0:
            case 1:
                replaceScalar(target, allocator);
                break;
            case 2:  // a copy of some other part of the document
                // The root is passed over here and in the array case, though a scalar edit can
                // still replace it.
                if (&target != &document) {
                    // A deep copy made before the swap, so the source may contain the target or
                    // lie inside it. A parent copied into its own child nests one level deeper and
                    // still ends.
                    rapidjson::Value copy(*values[static_cast<size_t>(pick(static_cast<int>(values.size())))],
                                          allocator);
                    target.Swap(copy);
                }
                break;
            case 3:  // remove a member or element
                if (target.IsObject() && target.MemberCount() > 0) {
                    target.EraseMember(target.MemberBegin() + pick(static_cast<int>(target.MemberCount())));
                } else if (target.IsArray() && target.Size() > 0) {
                    target.Erase(target.Begin() + pick(static_cast<int>(target.Size())));
                }
                break;
            case 4:  // duplicate a member or element
                if (target.IsObject() && target.MemberCount() > 0) {
                    auto member = target.MemberBegin() + pick(static_cast<int>(target.MemberCount()));
                    // Name and value are copied first, because AddMember takes over what it is
                    // given and may move the member array to grow it. The object then holds two
                    // members of one name, the new one last.
                    rapidjson::Value name(member->name, allocator);
                    rapidjson::Value value(member->value, allocator);
                    target.AddMember(name, value, allocator);
                } else if (target.IsArray() && target.Size() > 0) {
                    // Copied for the same reason: PushBack empties its argument and may move the
                    // array.
                    rapidjson::Value element(
                        target[static_cast<rapidjson::SizeType>(pick(static_cast<int>(target.Size())))],
                        allocator);
                    target.PushBack(element, allocator);
                }
                break;
            default:  // an array of numbers of any length in place of the value
                if (&target != &document) {
                    rapidjson::Value array(rapidjson::kArrayType);
                    // Gives 0 to 7 numbers, so a reader that wants a position of two or a
                    // transform of six meets arrays that are empty, too short or too long.
                    const int length = pick(8);
                    for (int i = 0; i < length; ++i) {
                        if (pick(2) == 0) {
                            // Whole numbers from -1000 to 1999; the other branch divides that
                            // range by 7, giving about -142.9 to 285.6.
                            array.PushBack(pick(3000) - 1000, allocator);
                        } else {
                            array.PushBack(static_cast<double>(pick(3000) - 1000) / 7.0, allocator);
                        }
                    }
                    target.Swap(array);
                }
                break;
        }
    }

    // Setting a scalar on an object or array drops all it held, so this edit can reduce the whole
    // document to one value.
    void replaceScalar(rapidjson::Value& target, rapidjson::Document::AllocatorType& allocator) {
        // Must keep ten entries to match pick(10) below.
        static const char* const kStrings[] = {"",      "main", "../../x",      "#FF00FF", "dimg1",
                                               "a.mp4", "1&",   "_source_img_", "2.0.0",   "1.9"};
        switch (pick(9)) {
            case 0:
                target.SetInt(0);
                break;
            case 1:
                target.SetInt(-1 - pick(100));
                break;
            case 2:
                // The largest 32-bit int; adding one to it no longer fits.
                target.SetInt(2147483647);
                break;
            case 3:
                // The largest signed 64-bit value. As a double it rounds up to 2^63, which no
                // longer fits int64_t.
                target.SetInt64(9223372036854775807LL);
                break;
            case 4:
                // The largest unsigned 64-bit value, a number that RapidJSON reports neither as an
                // int nor as an int64.
                target.SetUint64(18446744073709551615ULL);
                break;
            case 5:
                // 1e300 is a finite double far beyond the range of float and of the 64-bit
                // integers.
                target.SetDouble(pick(2) ? 1e300 : -0.5);
                break;
            case 6:
                target.SetString(kStrings[pick(10)], allocator);
                break;
            case 7:
                target.SetBool(pick(2) == 0);
                break;
            default:
                target.SetNull();
                break;
        }
    }

    void garble(std::string& text) {
        // pick cannot take a count of 0, so empty text leaves here.
        if (text.empty()) return;
        switch (pick(3)) {
            case 0:
                // The new length is at most size - 1, so at least one byte goes; length 0 leaves
                // an empty document.
                text.resize(static_cast<size_t>(pick(static_cast<int>(text.size()))));
                break;
            case 1:
                // Can be a null byte in the middle of the text or one that breaks the UTF-8.
                text[static_cast<size_t>(pick(static_cast<int>(text.size())))] = static_cast<char>(pick(256));
                break;
            default:
                // Opens an object, an array and a string and starts an escape, so the parser meets
                // the rest in the wrong state.
                text.insert(static_cast<size_t>(pick(static_cast<int>(text.size()))), "{[\"\\");
                break;
        }
    }

    std::mt19937 mRandom;
};

// Gives 0 to 8 entries. Entries 1, 4 and 7 are videos, the others photos. Entry 2 gets a clip from
// 0.5 to -1 and entry 6 one from 0.5 to 3; the rest keep their defaults.
std::vector<ZuReplaceableAssetInfo> fuzzMedia(int variant) {
    std::vector<ZuReplaceableAssetInfo> media(static_cast<size_t>(variant % 9));
    for (size_t i = 0; i < media.size(); ++i) {
        media[i].mPath = i % 3 == 1 ? "/no/such/video.mp4" : "/no/such/photo.jpg";
        if (i % 4 == 2) {
            media[i].mClipStart = 0.5;
            media[i].mClipEnd = i % 8 == 2 ? -1.0 : 3.0;
        }
    }
    return media;
}

// Only what the readers promise whatever they are given.
void checkTimeline(const ConfigUtils& utils) {
    if (utils.orderedComps().empty()) return;
    for (const auto& comp : utils.orderedComps()) {
        ASSERT_GE(comp.mStartFrame, 0.0);
        ASSERT_GE(comp.mMediaFrames, 0.0);
    }
    // The length is where the last placed comp ends.
    const auto& last = utils.orderedComps().back();
    ASSERT_GE(static_cast<double>(utils.durationFrames()), last.mStartFrame);
    // A double holds whole numbers exactly up to 2^53, about 9.0e15. Within these limits the sum
    // stays below 2^50 + 1e15, about 2.1e15, so equality can be asked for. Beyond them only the
    // lower bound above is checked.
    if (last.mComp->mDuration < (int64_t{1} << 50) && last.mStartFrame < 1e15) {
        ASSERT_EQ(static_cast<double>(utils.durationFrames()),
                  last.mStartFrame + static_cast<double>(last.mComp->mDuration));
    }
}

// Hands each object in the tree to every reader, whatever the object describes, so the readers
// meet members that are missing or of another type. A document that is a single scalar reads
// nothing.
void readEveryObject(const rapidjson::Value& value, const std::string& prefix) {
    if (value.IsObject()) {
        const MediaReplaceAttr media(value);
        const TextReplaceAttr text(value);
        const AssetConfig asset(value);
        StickerConfig sticker;
        sticker.read(value);
        CameraConfig camera;
        camera.read(value, prefix);
        (void)media.mHasPosition;
        (void)text.hasSize();
        for (const auto& member : value.GetObject()) readEveryObject(member.value, prefix);
    } else if (value.IsArray()) {
        for (const auto& element : value.GetArray()) readEveryObject(element, prefix);
    }
}

class TemplateFuzz : public ::testing::Test {
protected:
    kytest::TempDir mDir;
    kytest::LogCapture mLog;  // keeps the expected error lines off the output
};

}  // namespace

TEST_F(TemplateFuzz, MutatedDescriptionsLoadAndLayOut) {
    const std::vector<std::string> seeds = {
        kytest::templateConfigText("plain_basic"), kytest::templateConfigText("plain_no_main"),
        kytest::templateConfigText("dynamic_basic"), kytest::templateConfigText("dynamic_cycle")};
    JsonMutator mutator(20240611);
    const std::string folder = mDir.path().string();
    for (int i = 0; i < 6000; ++i) {
        // Seeds take turns by i % 4 and media counts by i % 9, so each seed meets each count once
        // in 36 documents.
        const std::string text = mutator.mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        const auto media = fuzzMedia(i);
        Config config(text, folder);
        config.durationFrames();
        std::vector<std::string> paths;
        for (const auto& medium : media) paths.push_back(medium.mPath);
        config.setUserMedia(paths, (i & 1) != 0);
        // The second call runs on a Config that has already worked out a length without user
        // media. The results are not compared; both calls only have to return.
        config.durationFrames();
        if (ConfigUtils* utils = config.configUtils()) checkTimeline(*utils);
        // The copy's asset pointers are followed, and both objects are destroyed at the end of the
        // pass, so a wrongly shared asset would show under a sanitizer.
        const Config copy(config);
        for (const AssetConfig* asset : copy.assets()) (void)asset->mJson.size();

        // Lays out the same text with the clip ranges, which the bare paths given to setUserMedia
        // do not carry.
        const ConfigUtils direct(text, media, true);
        checkTimeline(direct);
        // A failed ASSERT in a helper returns only from that helper, so the loop has to ask and
        // stop by itself.
        if (HasFatalFailure()) FAIL() << "document " << i << ": " << text;
    }
}

TEST_F(TemplateFuzz, MutatedReplaceDocumentsReadAsRecords) {
    const std::vector<std::string> seeds = {
        R"([{"main_file": "a.mp4", "volume": 0.5, "loop": 1, "type": 1,
             "attr": {"position": [1, 2], "size": [640, 360], "adapt_type": 4,
                      "transform": [1, 0, 0, 0, 1, 0], "volume": 0.8, "clip_start": 1, "clip_end": 2},
             "replaces": [{"type": 1, "d_key": "k", "key_mode": 2, "file": "b.png", "attr": {"position_ali": [3]}}]}])",
        R"([{"type": 3, "power_text": {"text": "Hi", "adapt": true, "fill": "#FFFFFFFF", "stroke": "#FF000000",
             "stroke_width": 2, "size": 18.9, "stroke_over_fill": true, "font_family": "DejaVu Sans",
             "font_file": "/f.ttf", "position": [10.5, 20]}},
            {"main_file": "", "replaces": [{"d_key_prefix": "dtext", "file": "", "type": 2, "text": "x",
              "attr": {"text": "y", "size": 0}}]}])",
    };
    JsonMutator mutator(77);
    // Both Configs live through the whole loop, so a document is read on top of what earlier ones
    // left.
    Config plain(kytest::templateFolder("plain_basic"));
    Config dynamic(kytest::templateFolder("dynamic_basic"));
    for (int i = 0; i < 4000; ++i) {
        const std::string text = mutator.mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        plain.readReplaceJson(text, false);
        dynamic.readReplaceJson(text, true);
        rapidjson::Document document;
        // The length is passed because garbled text can hold a null byte.
        document.Parse(text.c_str(), text.size());
        if (!document.HasParseError()) readEveryObject(document, plain.namePrefix());
        // True at i = 499, 999 and so on, eight times in 4000 documents.
        if (i % 500 == 499) {
            // Keep the appended media lists short, and lay them out now and then.
            dynamic.durationFrames();
            plain.setUserMedia({}, false);
            dynamic.setUserMedia({}, false);
        }
    }
}

TEST_F(TemplateFuzz, MutatedReplaceDocumentsRunThroughTheApplierAndTheReplacer) {
    // The first two seeds nest their targets under "replaces"; the third is flat, and each entry
    // names its own target through "ui_key".
    const std::vector<std::string> seeds = {
        kytest::withFixtureFiles(
            R"([{"main_file": "WIDE", "loop": 1, "attr": {"adapt_type": 2, "size": [500, 500]}},
            {"type": 3, "power_text": {"text": "t", "fill": "#FF0000"}},
            {"main_file": "SQUARE", "volume": 0.5, "attr": {"adapt_type": 4, "transform": [1, 0, 5, 0, 1, 5]},
             "replaces": [{"type": 1, "d_key": "slot_second", "file": "WIDE", "attr": {"adapt_type": 1}},
                          {"type": 1, "d_key": "face", "key_mode": 2, "file": "SQUARE",
                           "attr": {"adapt_type": 3, "position": [10, 20]}},
                          {"type": 2, "d_key": "slot_title", "attr": {"text": "x"}},
                          {"type": 3, "d_key": "caption", "key_mode": 2, "attr": {"position": [1, 2]}}]}])"),
        kytest::withFixtureFiles(R"([{"replaces": [{"d_key": "face", "type": 1, "file": "WIDE"}]},
            {"main_file": "a.mp4", "replaces": [{"type": 1, "file": "SQUARE"}, {"type": 2, "text": "Hi"},
                                                 {"d_key_prefix": "dtext", "type": 3, "fill": "#00FF00"}]},
            {"main_file": "b.mp4", "replaces": [{"type": 1, "file": "WIDE"}]}])"),
        kytest::withFixtureFiles(
            R"([{"source_type": 1, "main_file": "WIDE", "ui_key": "face", "ui_key_mode": 0,
             "attr": {"position_ali": [5, 6], "size": [300, 200], "adapt_type": 1}, "video_attr": {}},
            {"source_type": 0, "main_file": "SQUARE", "ui_key": "slot_photo", "ui_key_mode": 1,
             "attr": {"adapt_type": 2}},
            {"source_type": 2, "ui_key": "caption", "power_text": {"text": "a", "adapt": true, "fill": "#FFF",
             "size": 3, "font_family": "DejaVu Sans", "position_ali": [1]}}])"),
    };
    JsonMutator mutator(4242);
    std::unique_ptr<kytest::ReplaceFuzzGraph> plain;
    std::unique_ptr<kytest::ReplaceFuzzGraph> dynamic;
    for (int i = 0; i < 2000; ++i) {
        // Fresh graphs now and then keep the pools small.
        if (i % 100 == 0) {
            // i = 0 comes here too, so both graphs exist before the first run; 20 pairs are made
            // in all.
            plain = std::make_unique<kytest::ReplaceFuzzGraph>(false);
            dynamic = std::make_unique<kytest::ReplaceFuzzGraph>(true);
        }
        const std::string text = mutator.mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        // A graph carries the changes of up to 99 earlier documents, so a failure may depend on
        // those since the last multiple of 100 and not on the printed text alone.
        plain->run(text);
        dynamic->run(text);
        if (HasFatalFailure()) FAIL() << "document " << i << ": " << text;
    }
}
