/*
 * Loads template folders and JSON text through Config and checks what it reads, what it rewrites
 * and what it logs. Helpers parse the rewritten description back and collect or neutralise its
 * names, because the prefix and generated layer ids differ between loads. The fixture supplies a
 * temporary folder and a log capture, so a test can check a result together with the warnings or
 * errors it caused. Table-driven tests build a small description per case and pass the case as the
 * failure message. The later tests cover choosing music, resolving file names, copying a Config
 * and building one without a template.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/Version.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/CameraConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/StickerConfig.h"
#include "tests/Template/TemplateFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

// The text is not checked for parse errors here. A RapidJSON document can be moved but not copied,
// so it is returned as a local by value.
rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    return document;
}

std::string stringAt(const rapidjson::Value& root, const char* pointer) {
    const rapidjson::Value* value = rapidjson::Pointer(pointer).Get(root);
    return value && value->IsString() ? value->GetString() : "<none>";
}

// The names a render root looks things up by, as the rewritten description
// holds them.
struct Names {
    std::vector<std::string> comps, assetKeys, sources, uuids;
};

// Expects every composition to have a name and layers, every layer a string source and uuid, and
// every asset a key, since RapidJSON asserts on absent members. Names are gathered in document
// order, so two loads of one folder can be compared index by index.
Names namesOf(const Config& config) {
    Names names;
    const auto document = parsed(config.templateJson());
    for (const auto& comp : document["comps"].GetArray()) {
        names.comps.push_back(comp["name"].GetString());
        for (const auto& layer : comp["layers"].GetArray()) {
            const std::string source = layer["source"].GetString();
            // Skipping empty sources means an index into sources is not a layer index: the
            // plain_basic folder gives 7 uuids but 6 sources.
            if (!source.empty()) names.sources.push_back(source);
            names.uuids.push_back(layer["uuid"].GetString());
        }
    }
    for (const auto& asset : document["assets"].GetArray())
        names.assetKeys.push_back(asset["key"].GetString());
    return names;
}

// The description with its prefix and generated layer ids made neutral, to
// compare two loads of one folder.
std::string neutralJson(const Config& config) {
    std::string text = config.templateJson();
    // The search resumes at the replaced spot. This ends because the replacement starts with a
    // letter while a prefix is digits followed by "&", so the new text is not matched again. For
    // example, "12&main" becomes "P&main".
    for (size_t at = text.find(config.namePrefix()); at != std::string::npos;
         at = text.find(config.namePrefix(), at))
        text.replace(at, config.namePrefix().size(), "P&");
    return std::regex_replace(text, std::regex("layer_[0-9]+"), "layer_N");
}

bool hasProblemLines(const kytest::LogCapture& log) {
    return log.contains("[WARN]") || log.contains("[ERROR]");
}

// GoogleTest builds a new fixture object for each test, so the folder counter and the captured log
// don't carry over from one test to another.
class TemplateConfig : public ::testing::Test {
protected:
    // A folder holding only the given config.json text.
    std::string folderWith(const std::string& configJson) {
        const std::string folder = mDir.file("t" + std::to_string(mFolders++));
        // The counter was already raised on the line above, so one is subtracted to reach the same
        // folder: the first call names "t0", raises the counter to 1 and writes "t0/config.json".
        mDir.write("t" + std::to_string(mFolders - 1) + "/config.json", configJson);
        return folder;
    }

    kytest::TempDir mDir;
    kytest::LogCapture mLog;
    int mFolders = 0;
};

}  // namespace

// Loads the same folder twice and compares the names pairwise. Prefixed names and generated ids
// must differ, so that both templates can be used side by side, while uuids written as strings in
// the template must stay equal.
TEST_F(TemplateConfig, TwoLoadsOfOneFolderGetTheirOwnNames) {
    const Config first(kytest::templateFolder("plain_basic"));
    const Config second(kytest::templateFolder("plain_basic"));
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    EXPECT_TRUE(std::regex_match(first.namePrefix(), std::regex("[0-9]+&")));
    EXPECT_NE(first.namePrefix(), second.namePrefix());
    EXPECT_EQ(first.mainCompName(), first.namePrefix() + "main");

    const Names a = namesOf(first);
    const Names b = namesOf(second);
    ASSERT_EQ(a.comps.size(), 2u);
    ASSERT_EQ(a.assetKeys.size(), 5u);
    ASSERT_EQ(a.sources.size(), 6u) << "the empty source stays empty and is not counted";
    for (size_t i = 0; i < a.comps.size(); ++i) EXPECT_NE(a.comps[i], b.comps[i]);
    for (size_t i = 0; i < a.assetKeys.size(); ++i) EXPECT_NE(a.assetKeys[i], b.assetKeys[i]);
    for (size_t i = 0; i < a.sources.size(); ++i) EXPECT_NE(a.sources[i], b.sources[i]);
    // The "inner" composition comes first in the document, which is why the main composition's
    // layers are read from index 1 further down.
    EXPECT_EQ(a.comps[0], first.namePrefix() + "inner");
    EXPECT_EQ(a.sources[0], first.namePrefix() + "solid");

    // The template's own string uuids stay; every generated one is new.
    ASSERT_EQ(a.uuids.size(), 7u);
    for (size_t i = 0; i < a.uuids.size(); ++i) {
        const bool own = a.uuids[i] == "inner-solid" || a.uuids[i] == "own-uuid";
        if (own) {
            EXPECT_EQ(a.uuids[i], b.uuids[i]);
        } else {
            EXPECT_TRUE(std::regex_match(a.uuids[i], std::regex("layer_[0-9]+"))) << a.uuids[i];
            EXPECT_NE(a.uuids[i], b.uuids[i]);
        }
    }
    // A set drops duplicates, so equal sizes mean no two layers in this load share a uuid.
    EXPECT_EQ(std::set<std::string>(a.uuids.begin(), a.uuids.end()).size(), a.uuids.size());

    const auto document = parsed(first.templateJson());
    const auto& layers = document["comps"][1]["layers"];
    // A parent written as an index counts from zero and is rewritten to the uuid of that layer. An
    // index with no layer behind it, such as -1, becomes an empty string instead.
    EXPECT_EQ(stringAt(layers, "/2/parent"), stringAt(layers, "/1/uuid"))
        << "parent 1 names the second layer";
    EXPECT_EQ(stringAt(layers, "/5/parent"), "own-uuid");
    EXPECT_EQ(stringAt(layers, "/3/parent"), "") << "-1";
    EXPECT_EQ(stringAt(layers, "/4/parent"), "") << "past the last layer";
    // The integer "uuid" made way for the generated one, added at the end.
    const auto& replacedUuid = layers[5];
    EXPECT_EQ(std::string((replacedUuid.MemberEnd() - 1)->name.GetString()), "uuid");
    // Three members show that the integer was removed. Had it been kept beside the generated one,
    // there would be four.
    EXPECT_EQ(replacedUuid.MemberCount(), 3u);
    // Only a composition asset's name names something of the template.
    EXPECT_EQ(stringAt(document, "/assets/2/name"), first.namePrefix() + "inner");
    // An image's name is a file name that assetFilePath resolves inside the folder, so a prefix
    // here would keep the file from being found.
    EXPECT_EQ(stringAt(document, "/assets/0/name"), "photo.png");
    EXPECT_EQ(first.cameraConfig()->mCameraKey, first.namePrefix() + "cam");
}

// Compares values read from one well-formed folder with what its files hold, and ends by checking
// that the whole read logged no warning or error.
TEST_F(TemplateConfig, ReadsTheMainCompositionRootKeysAndRecords) {
    const Config config(kytest::templateFolder("plain_basic"));
    ASSERT_TRUE(config.isValid());
    EXPECT_EQ(config.templateFolder(), kytest::templateFolder("plain_basic") + "/");
    EXPECT_EQ(config.width(), 640);
    EXPECT_EQ(config.height(), 360);
    EXPECT_EQ(config.scaledWidth(), 640);
    EXPECT_EQ(config.renderSettings()->previewScale(), 100);
    EXPECT_DOUBLE_EQ(config.fps(), 25.0);
    EXPECT_EQ(config.durationFrames(), 100u);
    EXPECT_EQ(config.backgroundColor(), Color(0xFF102030u));
    EXPECT_EQ(config.attr(), 5);
    EXPECT_EQ(config.modType(), 7);
    EXPECT_EQ(config.type(), 1);
    EXPECT_EQ(config.version(), "2.1.0");
    EXPECT_EQ(config.uiVersion(), "1.2");
    EXPECT_EQ(config.description(), "A plain template");
    EXPECT_EQ(config.musicFile(), config.templateFolder() + "music.aac") << "aac comes before wav";
    EXPECT_EQ(config.assetFilePath("photo.png"), config.templateFolder() + "assets/photo.png");

    const auto assets = config.assets();
    ASSERT_EQ(assets.size(), 5u);
    const AssetConfig& image = *assets[0];
    EXPECT_EQ(image.mKey, config.namePrefix() + "img");
    EXPECT_EQ(image.mName, "photo.png");
    EXPECT_EQ(image.mWidth, 640);
    EXPECT_EQ(image.mHeight, 360);
    EXPECT_DOUBLE_EQ(image.mFps, 29.97);
    EXPECT_TRUE(image.mHasUi);
    EXPECT_EQ(image.mUiKey, "slot_img");
    // The stored JSON must carry the prefixed key too, or it would disagree with mKey about which
    // asset it describes.
    EXPECT_EQ(stringAt(parsed(image.mJson), "/key"), image.mKey)
        << "the entry's JSON is written after prefixing";
    EXPECT_EQ(assets[3]->mType, AssetConfig::kText);
    EXPECT_EQ(assets[3]->mTextAnim, "anim.json");
    EXPECT_EQ(assets[4]->mNum, 3);
    EXPECT_DOUBLE_EQ(assets[4]->mFps, 30.0);
    EXPECT_EQ(assets[4]->mPreset, (std::vector<std::string>{"a.png", "b.png"}));
    // This compares pointers, so uiAssets must hand out the same records as assets, in the same
    // order, not copies of them.
    EXPECT_EQ(config.uiAssets(), (std::vector<AssetConfig*>{assets[0], assets[3]}));
    EXPECT_EQ(config.assetJsonByUiKey("slot_img"), image.mJson);
    EXPECT_EQ(config.uiExtraByUiKey("slot_img"), "extra-img");
    // Some assets here have no place in uiAssets, yet an empty UI key must not match one of them;
    // it gives an empty result, as an unknown key does.
    EXPECT_EQ(config.assetJsonByUiKey(""), "");
    EXPECT_EQ(config.uiExtraByUiKey("nothing"), "");

    const StickerConfig& sticker = *config.stickerConfig();
    EXPECT_FALSE(sticker.mAbsolute);
    EXPECT_EQ(sticker.mAnchor, 4);
    EXPECT_EQ(sticker.mPosition, Vec2(100.0f, 200.5f));
    EXPECT_EQ(sticker.mStartTime, 10);
    EXPECT_EQ(sticker.mEndTime, 90);
    EXPECT_EQ(sticker.mLoopNum, 3);
    EXPECT_EQ(sticker.mLoopBudget, 3) << "loop_num is stored twice";
    EXPECT_TRUE(sticker.mLoop);
    EXPECT_EQ(sticker.mInterval, 2);
    EXPECT_EQ(sticker.mLoopType, 0);
    EXPECT_EQ(sticker.mFramesShown, -1);
    EXPECT_EQ(sticker.mLastFrame, -1);

    const CameraConfig& camera = *config.cameraConfig();
    EXPECT_EQ(camera.mFilling, 1);
    EXPECT_EQ(camera.mLoopType, 1);
    EXPECT_EQ(camera.mLoopNum, 2);
    EXPECT_TRUE(camera.mLoop);
    EXPECT_EQ(camera.mInterval, 4);

    const auto data = config.readDataFile("anim.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->content(), "{\"points\": [1, 2, 3]}\n");
    // A missing data file gives an empty result and, as the log check below shows, no warning or
    // error.
    EXPECT_FALSE(config.readDataFile("missing.json"));
    EXPECT_FALSE(hasProblemLines(mLog));
    EXPECT_TRUE(mLog.contains("Template path:" + config.templateFolder()));
    EXPECT_TRUE(mLog.contains("Template valid"));
}

// Checks how strict the two records are about JSON types. A value of the wrong form is skipped and
// its default stays, while the config as a whole remains valid.
TEST_F(TemplateConfig, StickerAndCameraRecordsTakeOnlyTheirForms) {
    struct Case {
        const char* sticker;
        Vec2 position;
        int loopNum;
    };
    // A position needs exactly two numbers written with a fraction or exponent, so [100, 200] is
    // refused and [100.0, 200.0] is taken. 1e39 is beyond the range of a float, which ends near
    // 3.4e38, so that position is dropped while loop_num 7 beside it is still read. A loop_num of
    // 2.0 is not an integer and leaves 0.
    const Case cases[] = {
        {R"({"position": [100, 200]})", {0, 0}, 0},
        {R"({"position": [100.0, 200.0]})", {100, 200}, 0},
        {R"({"position": [1.0, 2.0, 3.0]})", {0, 0}, 0},
        {R"({"position": [1.0, "2.0"], "loop_num": 2.0})", {0, 0}, 0},
        {R"({"position": [1e39, 2.0], "loop_num": 7})", {0, 0}, 7},
    };
    for (const auto& c : cases) {
        const std::string json = std::string(R"({"type": 128, "fps": 25, "main": "m",
            "comps": [{"name": "m", "size": [8, 8]}], "sticker": )") +
                                 c.sticker + R"(, "camera": {"filling": "1", "camera_Key": 5, "loop": 1}})";
        const Config config(json, mDir.path().string());
        ASSERT_TRUE(config.isValid()) << c.sticker;
        EXPECT_EQ(config.stickerConfig()->mPosition, c.position) << c.sticker;
        EXPECT_EQ(config.stickerConfig()->mLoopBudget, c.loopNum) << c.sticker;
        const CameraConfig& camera = *config.cameraConfig();
        EXPECT_EQ(camera.mFilling, 2) << "wrong types keep the defaults";
        EXPECT_EQ(camera.mCameraKey, "");
        // The integer 1 does not count as true; the member has to be a JSON boolean.
        EXPECT_FALSE(camera.mLoop);
    }
}

// A missing main composition leaves the size at 0 by 0 and the config invalid, but root values and
// assets are still read and the composition names still get the prefix.
TEST_F(TemplateConfig, FolderWithoutItsMainCompositionIsInvalidButKeepsItsDocument) {
    const Config config(kytest::templateFolder("plain_no_main"));
    EXPECT_FALSE(config.isValid());
    EXPECT_EQ(config.width(), 0);
    EXPECT_EQ(config.height(), 0);
    EXPECT_DOUBLE_EQ(config.fps(), 30.0);
    EXPECT_EQ(config.attr(), 3);
    ASSERT_EQ(config.assets().size(), 1u);
    EXPECT_EQ(stringAt(parsed(config.templateJson()), "/comps/0/name"), config.namePrefix() + "other");
    EXPECT_FALSE(hasProblemLines(mLog)) << "an invalid size is no error of the reader";
}

// Separates two kinds of failure. An absent or unparsable description logs one error and leaves no
// document, while a parsed one with unusable values is invalid without a warning or error and
// keeps its document.
TEST_F(TemplateConfig, FailuresTakeTheirPathsAndLogLines) {
    struct Case {
        const char* name;
        const char* configJson;  // null: no config.json at all
        const char* errorLine;   // null: no warning or error at all
        bool keepsDocument;
    };
    const Case cases[] = {
        {"missing", nullptr, "Template invalid", false},
        {"garbage", "this is { not json", "Template config.json parse error", false},
        {"array root", "[1, 2]", "Template config.json parse error", false},
        {"trailing text", R"({"type": 1} {})", "Template config.json parse error", false},
        {"deep nesting", nullptr, "Template config.json parse error", false},
        {"string fps", R"({"type": 1, "fps": "25", "main": "m", "comps": [{"name": "m", "size": [8, 8]}]})",
         nullptr, true},
        {"no integer type",
         R"({"type": "1", "fps": 25, "main": "m", "comps": [{"name": "m", "size": [8, 8]}]})", nullptr, true},
    };
    for (const auto& c : cases) {
        // The cases share one captured log, so it is emptied before each load to keep the counts
        // below exact.
        mLog.clear();
        std::string folder = mDir.file(c.name);
        // The folder is created even for the case without a config.json, so that load fails on the
        // absent file and not on an absent folder.
        std::filesystem::create_directories(folder);
        if (c.configJson) {
            mDir.write(std::string(c.name) + "/config.json", c.configJson);
        } else if (std::string(c.name) == "deep nesting") {
            // The 100000 opening brackets are matched by as many closing ones, so the text is
            // well-formed and only its depth can make the parse fail. It is built here because the
            // table holds plain string literals.
            mDir.write(std::string(c.name) + "/config.json",
                       std::string(100000, '[') + std::string(100000, ']'));
        }
        const Config config(folder);
        EXPECT_FALSE(config.isValid()) << c.name;
        EXPECT_EQ(config.templateFolder(), folder + "/") << c.name;
        if (c.errorLine) {
            EXPECT_EQ(mLog.count(c.errorLine), 1u) << c.name;
            // Together with the count above, this shows that the expected line is the only error
            // logged.
            EXPECT_EQ(mLog.count("[ERROR]"), 1u) << c.name;
        } else {
            EXPECT_FALSE(hasProblemLines(mLog)) << c.name;
        }
        EXPECT_EQ(!config.templateJson().empty(), c.keepsDocument) << c.name;
        EXPECT_EQ(config.musicFile(), "") << c.name;
    }
    // Without an integer "type" the document stays as it was written.
    const Config untyped(folderWith(R"({"type": "1", "main": "m", "comps": [{"name": "m"}]})"));
    // The comparison is exact: the names carry no prefix and the layout is compact, without the
    // spaces of the input.
    EXPECT_EQ(untyped.templateJson(), R"({"type":"1","main":"m","comps":[{"name":"m"}]})");
    EXPECT_EQ(untyped.mainCompName(), "");

    // Covers three ways to lack a folder: an empty folder path, JSON text with a folder that does
    // not exist, and JSON text with an empty folder path. Each must log its line once, which gives
    // the count of 3.
    mLog.clear();
    EXPECT_FALSE(Config(std::string()).isValid());
    EXPECT_FALSE(Config("{}", mDir.file("no-such-folder")).isValid());
    EXPECT_FALSE(Config("{}", "").isValid());
    EXPECT_EQ(mLog.count("Template invalid"), 3u);
}

TEST_F(TemplateConfig, ScrambledConfigReadsLikeThePlainOne) {
    const std::string plainFolder = kytest::templateFolder("plain_basic");
    std::filesystem::create_directories(mDir.file("scrambled"));
    ASSERT_TRUE(AssetFileReader::writeAssetFile(AssetFileReader::kScrambled, plainFolder, "config.json",
                                                mDir.file("scrambled/config.json")));
    // Without this check the comparison would also pass if the file had been copied unchanged.
    ASSERT_TRUE(isEncryptedAssetFile(mDir.file("scrambled/config.json")));
    const Config plain(plainFolder);
    const Config scrambled(mDir.file("scrambled"));
    ASSERT_TRUE(scrambled.isValid());
    // The two loads have different prefixes and generated layer ids, so the raw texts could not be
    // equal.
    EXPECT_EQ(neutralJson(scrambled), neutralJson(plain));
    EXPECT_EQ(scrambled.width(), plain.width());
    EXPECT_EQ(scrambled.durationFrames(), plain.durationFrames());
    EXPECT_EQ(scrambled.assets().size(), plain.assets().size());
    EXPECT_EQ(scrambled.stickerConfig()->mLoopNum, 3);
}

// The upgrade mark needs both an asset of type 6 and an old version. A missing version counts as
// old, and a two-part version such as "1.9" is still understood.
TEST_F(TemplateConfig, OldTemplatesWithTextAreMarkedUpgraded) {
    struct Case {
        const char* version;  // null: none given
        int assetType;
        bool upgraded;
    };
    const Case cases[] = {
        {"1.9.9", 6, true}, {nullptr, 6, true}, {"2.0.5", 6, false}, {"1.9.9", 1, false}, {"1.9", 6, true},
    };
    for (const auto& c : cases) {
        // The root object is left open here so that a version can be added when the case has one;
        // the closing brace follows after that.
        std::string json = R"({"type": 1, "fps": 25, "main": "m", "comps": [{"name": "m", "size": [8, 8]}],
            "assets": [{"key": "a", "type": 4}, {"key": "b", "type": )" +
                           std::to_string(c.assetType) + "}]";
        if (c.version) json += std::string(R"(, "version": ")") + c.version + "\"";
        json += "}";
        const Config config(json, mDir.path().string());
        // The mark is a bit joined to the template's own type of 1, so the original type can still
        // be read from the result.
        const int expected = c.upgraded ? (1 | Config::kTypeUpgraded) : 1;
        EXPECT_EQ(config.type(), expected) << (c.version ? c.version : "none");
        const auto document = parsed(config.templateJson());
        const auto* type = rapidjson::Pointer("/type").Get(document);
        ASSERT_TRUE(type && type->IsInt());
        // The mark must also be in the rewritten description, not only in the Config, because that
        // text can be loaded again, as happens below.
        EXPECT_EQ(type->GetInt(), expected) << (c.version ? c.version : "none");
        // Reading the rewritten description again changes nothing more.
        const Config again(config.templateJson(), mDir.path().string());
        EXPECT_EQ(again.type(), expected);
    }
}

// Only JSON numbers are taken, whole or fractional. A string, a boolean or 1e39, which a double
// could hold but a float could not, gives 0, whereas -5 is kept as read.
TEST_F(TemplateConfig, FrameRateForms) {
    struct Case {
        const char* fps;
        double expected;
    };
    const Case cases[] = {{"30", 30.0},  {"29.97", 29.97}, {"\"25\"", 0.0},
                          {"1e39", 0.0}, {"-5", -5.0},     {"true", 0.0}};
    for (const auto& c : cases) {
        const std::string json = std::string(
                                     R"({"type": 1, "main": "m", "comps": [{"name": "m", "size": [8, 8]}],
            "fps": )") + c.fps + "}";
        const Config config(json, mDir.path().string());
        EXPECT_DOUBLE_EQ(config.fps(), c.expected) << c.fps;
        // Validity needs a rate above zero, so -5 is stored but still makes the config invalid.
        EXPECT_EQ(config.isValid(), c.expected > 0) << c.fps;
    }
}

TEST_F(TemplateConfig, MusicFileChoice) {
    struct Case {
        std::vector<const char*> files;
        const char* chosen;
    };
    // The files are listed in the reverse of their ranking, which is mp3, then aac, then wav, so
    // picking the first one written would fail. An ogg file alone gives no music.
    const Case cases[] = {
        {{"music.wav", "music.aac", "music.mp3"}, "music.mp3"},
        {{"music.wav", "music.aac"}, "music.aac"},
        {{"music.wav"}, "music.wav"},
        {{"music.ogg"}, nullptr},
    };
    for (const auto& c : cases) {
        const std::string folder = folderWith(R"({"type": 1})");
        // The write helper takes a path relative to the temporary folder, so only the last part of
        // the full folder path is passed on.
        for (const char* file : c.files)
            mDir.write(std::filesystem::path(folder).filename().string() + "/" + file, "");
        const Config config(folder);
        EXPECT_EQ(config.musicFile(), c.chosen ? folder + "/" + c.chosen : "") << c.files.size();
    }

    Config config(kytest::templateFolder("plain_basic"));
    const std::string kept = config.musicFile();
    const std::string upper = mDir.write("Song.MP3", "");
    const std::string ogg = mDir.write("song.ogg", "");
    // This file exists, so it is refused for its extension alone; the absent mp3 after it has an
    // accepted extension and is refused because it does not exist. Both times the earlier choice
    // stays.
    config.setMusicFile(ogg);
    EXPECT_EQ(config.musicFile(), kept);
    config.setMusicFile(mDir.file("absent.mp3"));
    EXPECT_EQ(config.musicFile(), kept);
    config.setMusicFile(upper);
    // The extension is compared without regard to case, and the path is kept as it was given.
    EXPECT_EQ(config.musicFile(), upper);
    // The unchecked setter skips the test for existence but not the one for the extension, so the
    // absent wav is stored and the ogg below is still refused.
    config.setMusicFileUnchecked(mDir.file("absent.wav"));
    EXPECT_EQ(config.musicFile(), mDir.file("absent.wav"));
    config.setMusicFileUnchecked(ogg);
    EXPECT_EQ(config.musicFile(), mDir.file("absent.wav"));
    // An empty path is not treated as a bad file: it clears the music.
    config.setMusicFile("");
    EXPECT_EQ(config.musicFile(), "");
}

TEST_F(TemplateConfig, NamesFromTheTemplateStayInsideItsFolder) {
    const Config config(kytest::templateFolder("plain_basic"));
    const std::string folder = config.templateFolder();
    // Two dots within a file name are harmless; only a whole path part of ".." climbs a level.
    EXPECT_EQ(config.assetFilePath("sub/a..b.png"), folder + "assets/sub/a..b.png");
    EXPECT_EQ(config.dataFilePath("mask.json"), folder + "datas/mask.json");
    EXPECT_EQ(config.assetsFolder(), folder + "assets/");
    // The names cover both kinds of slash, absolute paths, a drive prefix and a path that first
    // goes down: "a/../../x" enters one folder and climbs two, ending one level above its start.
    for (const char* name :
         {"../config.json", "a/../../x", "..\\..\\x", "/etc/passwd", "\\share\\x", "C:x", ".."}) {
        mLog.clear();
        EXPECT_EQ(config.assetFilePath(name), "") << name;
        EXPECT_EQ(config.dataFilePath(name), "") << name;
        // One line comes from the asset lookup and one from the data lookup, and the log is
        // cleared for each name.
        EXPECT_EQ(mLog.count("leads outside the template folder"), 2u) << name;
    }
    // Seen from the data folder, this name would reach the template's own config.json, which
    // exists, so the empty result comes from refusing the name.
    EXPECT_FALSE(config.readDataFile("../config.json"));
}

// A copy is not a new load, so it keeps the prefix and the rewritten text. Its records and render
// settings are separate objects, so changing them in the copy must leave the original as it was.
TEST_F(TemplateConfig, CopyHasItsOwnRecords) {
    Config original(kytest::templateFolder("plain_basic"));
    // The scale is changed before copying so that the copy has to take over a non-default value:
    // 50 percent of 640 gives the 320 checked below.
    original.renderSettings()->setPreviewScale(50);
    Config copy(original);
    EXPECT_EQ(copy.namePrefix(), original.namePrefix());
    EXPECT_EQ(copy.templateJson(), original.templateJson());
    EXPECT_EQ(copy.scaledWidth(), 320);
    ASSERT_EQ(copy.assets().size(), original.assets().size());
    copy.assets()[0]->mName = "changed.png";
    copy.stickerConfig()->mAnchor = 9;
    copy.cameraConfig()->mFilling = 6;
    copy.renderSettings()->setPreviewScale(100);
    EXPECT_EQ(original.assets()[0]->mName, "photo.png");
    EXPECT_EQ(original.stickerConfig()->mAnchor, 4);
    EXPECT_EQ(original.cameraConfig()->mFilling, 1);
    // The copy is back at 100 percent by now, so 320 here shows that the two do not share their
    // render settings.
    EXPECT_EQ(original.scaledWidth(), 320);
}

// Builds a config from plain values, with no folder or JSON behind it. The main composition name
// is used as given, without a prefix.
TEST_F(TemplateConfig, ProgrammaticConfig) {
    const Config config(1920, 1080, 25.0, 1, "project", 8);
    EXPECT_TRUE(config.isValid());
    EXPECT_EQ(config.version(), engineVersionString());
    EXPECT_EQ(config.uiVersion(), "");
    EXPECT_EQ(config.mainCompName(), "project");
    EXPECT_EQ(config.type(), 8);
    EXPECT_EQ(config.durationFrames(), 1u);
    EXPECT_EQ(config.backgroundColor(), Color(1, 1, 1, 1));
    // With no description to read, the sticker and camera records are null, so code that accepts
    // such a config must test them before use. Render settings exist all the same.
    EXPECT_EQ(config.stickerConfig(), nullptr);
    EXPECT_EQ(config.cameraConfig(), nullptr);
    EXPECT_EQ(config.configUtils(), nullptr);
    ASSERT_NE(config.renderSettings(), nullptr);
    EXPECT_EQ(config.scaledHeight(), 1080);
    EXPECT_FALSE(hasProblemLines(mLog));
}
