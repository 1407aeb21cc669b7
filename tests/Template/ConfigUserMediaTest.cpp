/*
 * Checks how media supplied by the user reach a Config and what follows from them. Media arrive as
 * a list through setUserMedia or as a JSON array through readReplaceJson. A plain template (type
 * 1) hands the listed media to its "ui" assets in order, while a dynamic one keeps those with a
 * path and builds its timeline from them. The ConfigUtils reader has to follow each change of that
 * list. The last two tests cover audio track ids and the defaults of a single medium record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"
#include "tests/Template/TemplateFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

// Two "ui" slots, the text one first, between entries without "ui".
constexpr const char* kTwoSlots =
    R"({"type": 1, "fps": 25, "main": "m", "comps": [{"name": "m", "size": [8, 8]}],
    "assets": [
        {"key": "bg", "type": 4, "name": "#FFFFFFFF"},
        {"key": "title", "type": 6, "name": "title", "ui": {}, "ui_key": "t"},
        {"key": "deco", "type": 1, "name": "deco.png"},
        {"key": "photo", "type": 1, "name": "photo.png", "ui": {}, "ui_key": "p"}
    ]})";

// Empty paths stay in the result, so a comparison also shows which media without a path were
// stored and where.
std::vector<std::string> pathsOf(const Config& config) {
    std::vector<std::string> paths;
    for (const auto& medium : config.userMedia()) paths.push_back(medium.mPath);
    return paths;
}

class UserMedia : public ::testing::Test {
protected:
    kytest::TempDir mDir;
    kytest::LogCapture mLog;
};

}  // namespace

TEST_F(UserMedia, PlainSlotsTakeTheMediaInTurn) {
    Config config(kTwoSlots, mDir.path().string());
    ASSERT_TRUE(config.isValid());
    // Two media meet two "ui" slots, at indexes 1 and 3. The text slot at 1 uses up first.png
    // without showing it, so the photo at 3 gets second.png, not first.png.
    config.setUserMedia({"/media/first.png", "/media/second.png"}, true);
    const auto assets = config.assets();
    EXPECT_EQ(assets[1]->mName, "title") << "the text slot uses up the first path unchanged";
    EXPECT_FALSE(assets[1]->mReplaced);
    EXPECT_EQ(assets[2]->mName, "deco.png") << "no ui, no medium";
    EXPECT_EQ(assets[3]->mName, "/media/second.png");
    EXPECT_EQ(assets[3]->mNum, 1);
    EXPECT_TRUE(assets[3]->mReplaced);
    EXPECT_FALSE(config.spreadVideos()) << "only dynamic templates take the switch";

    // A second call replaces the list instead of adding to it. A plain template also keeps the
    // empty path, since the position of a medium decides which slot it belongs to.
    config.setUserMedia({"a.png", "", "b.png"}, false);
    EXPECT_EQ(pathsOf(config), (std::vector<std::string>{"a.png", "", "b.png"}));

    Config dynamic(kytest::templateFolder("dynamic_basic"));
    dynamic.setUserMedia({"a.png", "", "b.png"}, true);
    EXPECT_EQ(pathsOf(dynamic), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(dynamic.spreadVideos());
}

TEST_F(UserMedia, ReplaceAssetByUiKey) {
    Config config(kTwoSlots, mDir.path().string());
    // The empty key has to fail although "bg" and "deco" carry no "ui_key" at all.
    EXPECT_FALSE(config.replaceAssetByUiKey("", "/x.png"));
    EXPECT_FALSE(config.replaceAssetByUiKey("nothing", "/x.png"));
    EXPECT_TRUE(config.replaceAssetByUiKey("p", "/x.png"));
    const AssetConfig& photo = *config.assets()[3];
    EXPECT_EQ(photo.mName, "/x.png");
    EXPECT_EQ(photo.mNum, 1);
    EXPECT_TRUE(photo.mReplaced);
}

TEST_F(UserMedia, ReadReplaceJsonAppendsOneMediumPerEntry) {
    Config config(kTwoSlots, mDir.path().string());
    EXPECT_FALSE(config.readReplaceJson("", false));
    EXPECT_FALSE(mLog.contains("ReplaceJson parse error!")) << "an empty text is no document";

    // This is well-formed JSON, but the root must be an array, so it counts as a parse error just
    // like the broken text below. The log count is cumulative, hence 1 and then 2.
    EXPECT_FALSE(config.readReplaceJson(R"({"main_file": "a.mp4"})", false));
    EXPECT_EQ(mLog.count("ReplaceJson parse error!"), 1u);
    EXPECT_FALSE(config.readReplaceJson("[{]", false));
    EXPECT_EQ(mLog.count("ReplaceJson parse error!"), 2u);
    // A failed read leaves both the media list and the stored text as they were.
    EXPECT_TRUE(config.userMedia().empty());
    EXPECT_EQ(config.replaceJson(), "");

    EXPECT_TRUE(config.readReplaceJson("[]", false));
    EXPECT_TRUE(config.userMedia().empty());
    EXPECT_EQ(config.replaceJson(), "[]");

    // Each entry tries another fallback. Values of the wrong type are ignored and leave the
    // default, a numeric "main_file" gives an empty path, and even the bare 3 yields a medium.
    const std::string first = R"([
        {"main_file": "a.mp4", "volume": 0.5, "loop": 1, "attr": {"volume": 0.8, "clip_start": 1.5, "clip_end": 4}},
        {"volume": "loud", "loop": 1.0, "attr": [1]},
        {"main_file": 7, "attr": {"loop": 2, "volume": "x", "clip_end": "9"}},
        3,
        {"main_file": "quiet.mp3", "volume": 0}
    ])";
    ASSERT_TRUE(config.readReplaceJson(first, false));
    ASSERT_TRUE(config.readReplaceJson(R"([{"main_file": "b.png"}])", false));
    // The stored text is that of the latest call alone, whereas the media of both calls add up: 5
    // + 1 = 6.
    EXPECT_EQ(config.replaceJson(), R"([{"main_file": "b.png"}])");
    const auto& media = config.userMedia();
    ASSERT_EQ(media.size(), 6u) << "a plain template keeps every entry, the second call appends";
    EXPECT_EQ(pathsOf(config), (std::vector<std::string>{"a.mp4", "", "", "", "quiet.mp3", "b.png"}));
    EXPECT_FLOAT_EQ(media[0].mVolume, 0.8f) << "attr comes after the entry's own volume";
    EXPECT_EQ(media[0].mLoop, 1);
    EXPECT_DOUBLE_EQ(media[0].mClipStart, 1.5);
    EXPECT_DOUBLE_EQ(media[0].mClipEnd, 4.0);
    EXPECT_FLOAT_EQ(media[1].mVolume, 1.0f);
    // The entry has "loop": 1.0, which is not an integer in JSON, so the default 0 stays.
    EXPECT_EQ(media[1].mLoop, 0);
    EXPECT_EQ(media[2].mLoop, 2);
    EXPECT_DOUBLE_EQ(media[2].mClipEnd, -1.0);
    EXPECT_FLOAT_EQ(media[4].mVolume, 0.0f) << "a volume of 0 mutes";

    Config dynamic(kytest::templateFolder("dynamic_basic"));
    ASSERT_TRUE(dynamic.readReplaceJson(first, true));
    EXPECT_EQ(pathsOf(dynamic), (std::vector<std::string>{"a.mp4", "quiet.mp3"}))
        << "only entries with a main file";
    EXPECT_TRUE(dynamic.spreadVideos());
}

TEST_F(UserMedia, ConfigUtilsFollowsTheMedia) {
    Config plain(kytest::templateFolder("plain_basic"));
    ConfigUtils* reader = plain.configUtils();
    ASSERT_NE(reader, nullptr) << "type 1 gets a reader without media";
    // Without a change of media in between, the same reader object is handed out again.
    EXPECT_EQ(plain.configUtils(), reader);
    EXPECT_EQ(reader->width(), 640);

    Config dynamic(kytest::templateFolder("dynamic_basic"));
    EXPECT_EQ(dynamic.configUtils(), nullptr) << "a dynamic template without media";
    dynamic.setUserMedia({"1.png", "2.png"}, false);
    ConfigUtils* withTwo = dynamic.configUtils();
    ASSERT_NE(withTwo, nullptr);
    // The exit starts at frame 100 and lasts 40 frames, which gives 140. A third medium adds
    // another seg_a, moves the exit to 160 and gives 200.
    EXPECT_EQ(withTwo->durationFrames(), 140u);
    ASSERT_TRUE(dynamic.readReplaceJson(R"([{"main_file": "3.png"}])", false));
    ASSERT_NE(dynamic.configUtils(), nullptr);
    EXPECT_EQ(dynamic.configUtils()->durationFrames(), 200u) << "rebuilt for three media";
    EXPECT_EQ(Config(dynamic).configUtils()->durationFrames(), 200u) << "a copy builds its own";
}

TEST_F(UserMedia, AudioTracksGetAnId) {
    Config config(1280, 720, 30.0, 300, "project", 8);
    TemplateAudioTrack unnamed;
    unnamed.mPath = "/music/a.aac";
    // The generated id is returned and also written back into the track passed in, so the argument
    // has to be a variable. An id that is already set is kept.
    const std::string id = config.addAudioTrack(unnamed);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(unnamed.mId, id);
    TemplateAudioTrack named;
    named.mId = "voice";
    EXPECT_EQ(config.addAudioTrack(named), "voice");
    ASSERT_EQ(config.audioTracks().size(), 2u);
    EXPECT_EQ(config.audioTracks()[0].mId, id);
    EXPECT_EQ(config.audioTracks()[0].mPath, "/music/a.aac");
    EXPECT_EQ(config.audioTracks()[1].mId, "voice");
}

TEST(UserMediumRecord, LoopAndClipRange) {
    ZuReplaceableAssetInfo info;
    EXPECT_FALSE(info.hasClipRange());
    EXPECT_FLOAT_EQ(info.mVolume, 1.0f);
    info.mClipStart = 0.0;
    // A range counts only when its end lies clearly after its start: 0.0005 s is too short, 0.002
    // s is enough. The defaults of -1 give no range either.
    info.mClipEnd = 0.0005;
    EXPECT_FALSE(info.hasClipRange());
    info.mClipEnd = 0.002;
    EXPECT_TRUE(info.hasClipRange());
    // A loop value of 2 can be stored, as the JSON test shows, but it does not make the medium
    // loop.
    for (int loop : {0, 2, -1}) {
        info.mLoop = loop;
        EXPECT_FALSE(info.isLoop()) << loop;
    }
    info.mLoop = 1;
    EXPECT_TRUE(info.isLoop());
    const ZuReplaceableAssetInfo muted(0.0f);
    EXPECT_FLOAT_EQ(muted.mVolume, 0.0f);
    EXPECT_DOUBLE_EQ(muted.mClipStart, -1.0);
    EXPECT_EQ(muted.mLoop, 0);
}
