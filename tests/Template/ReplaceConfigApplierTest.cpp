/*
 * Runs replacement documents through ReplaceConfigApplier on a small template, then checks the
 * sources, the layers and the log. A document can work in two ways: plain entries meet the ui
 * assets by position and need a configuration, while elements under "replaces" name a source or a
 * layer by key. Replaced sources keep the slot's key, so the tests take pointers before apply(),
 * look the key up again afterwards and compare the two. What the applier had to create on the way
 * is read from createdSourceKeys() and createdCompNames().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Render/Core/Vec3.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

// Four assets, three of them slots: ui asset 0 is a photo, 1 a text, 2 a
// second photo.
constexpr const char* kSlotsTemplate = R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main",
    "assets": [
        {"key": "photo", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {"type": 1},
         "ui_key": "slot_photo"},
        {"key": "title", "type": 6, "name": "title.json", "ui": {"type": 2}, "ui_key": "slot_title"},
        {"key": "solid", "type": 4, "name": "#FF00FF00", "size": [10, 10]},
        {"key": "second", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {"type": 1},
         "ui_key": "slot_second"}],
    "comps": [{"name": "main", "size": [500, 500], "duration": 50}]})";

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The photo and the second photo share the layer key "face", so that one key can reach two layers,
// while the text layer is alone under "caption". The layers are added in the constructor body
// because by then the template and the null defaults of the pointers are in place.
class ReplaceApplier : public ::testing::Test {
protected:
    ReplaceApplier() {
        mPhotoLayer = mTemplate.addLayer(&root(), mTemplate.prefixed("photo"), "face");
        mSecondLayer = mTemplate.addLayer(&root(), mTemplate.prefixed("second"), "face");
        mTitleLayer = mTemplate.addLayer(&root(), mTemplate.prefixed("title"), "caption");
    }

    RenderManager& root() { return mTemplate.root(); }
    // Without a configuration the plain entries have nothing to be matched with, and the keyed
    // elements alone take effect. The last argument, the text-image callback, is null here, so
    // these tests give a drawn text no place to go.
    ReplaceConfigApplier makeApplier(bool withConfig = true) {
        return ReplaceConfigApplier(&root(), mTemplate.assetKeys(),
                                    withConfig ? &mTemplate.config() : nullptr, nullptr);
    }
    static std::string file(const std::string& fixture) { return fixtureFile(fixture); }

    // Declared before the template so that it is built first and destroyed last: log lines from
    // loading and tearing down the template are captured as well.
    kytest::LogCapture mLog;
    kytest::ReplaceTestTemplate mTemplate{kSlotsTemplate, {fixtureFile("template_square.png")}};
    RenderAVLayer* mPhotoLayer = nullptr;
    RenderAVLayer* mSecondLayer = nullptr;
    RenderAVLayer* mTitleLayer = nullptr;
};

// An entry's index counts only the assets that have a "ui" object. Entry 2 therefore lands on
// "second", which is asset 3 in the template, because "solid" has no ui and is passed over in the
// count.
TEST_F(ReplaceApplier, PlainEntriesMeetTheUiAssetsByPosition) {
    AVSource* title = mTemplate.asset("title");
    ReplaceConfigApplier applier = makeApplier();
    applier.apply(R"([{"main_file": ")" + file("template_wide.png") +
                  R"(", "loop": 1, "attr": {"adapt_type": 2}},
                      {"main_file": ")" +
                  file("template_wide.png") + R"("},
                      {"main_file": ")" +
                  file("template_wide.mp4") + R"(", "loop": 1, "volume": 0.5}])");

    // Entry 0: a wide medium, contained in the square slot through a fitting
    // composition that now holds the slot's key.
    AVSource* photo = mTemplate.asset("photo");
    // The lookup must come after apply(): the key "photo" now names the composition source, not
    // the source that held it before.
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->sourceType(), AVSource::kTypeComp);
    EXPECT_EQ(mPhotoLayer->source(), photo);
    // The slot's asset JSON moves over to the new source, so its ui_key can still be found after
    // the replacement.
    EXPECT_NE(photo->assetJson().find("slot_photo"), std::string::npos);
    // Only the medium behind the fitting composition keeps a key of its own.
    ASSERT_EQ(applier.createdCompNames().size(), 1u);
    // These are assertions because the next line indexes the list, which must not happen when it
    // is empty.
    ASSERT_EQ(applier.createdSourceKeys().size(), 1u);
    AVSource* wide = root().findSource(applier.createdSourceKeys()[0]);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->filePath(), file("template_wide.png"));
    // "attr" replaces the entry's own loop and volume.
    EXPECT_EQ(wide->assetInfo()->mLoop, 0);

    // Entry 1 is a media entry for the text asset: nothing changes.
    EXPECT_EQ(mTemplate.asset("title"), title);
    EXPECT_EQ(mTitleLayer->source(), title);

    // Entry 2: no adapt type, the video itself takes the slot, with the
    // entry's loop and volume.
    AVSource* second = mTemplate.asset("second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->filePath(), file("template_wide.mp4"));
    EXPECT_EQ(mSecondLayer->source(), second);
    EXPECT_EQ(second->assetInfo()->mLoop, 1);
    EXPECT_FLOAT_EQ(second->assetInfo()->mVolume, 0.5f);
    EXPECT_NE(second->assetJson().find("slot_second"), std::string::npos);
}

// Both elements fail, each for its own reason: the first meets a photo slot and is refused for its
// type, the second passes the type check and then fails to draw. Neither may leave a created
// source behind.
TEST_F(ReplaceApplier, TextEntriesNeedADrawnTextSlot) {
    ReplaceConfigApplier applier = makeApplier();
    // Ui asset 0 is a photo slot, ui asset 1 draws text (but gives no edit
    // size, so nothing is drawn).
    applier.apply(R"([{"type": 2, "attr": {"text": "a"}}, {"type": 2, "attr": {"text": "b"}}])");
    EXPECT_EQ(mLog.count("asset type not match"), 1u);
    EXPECT_EQ(mLog.count("draw text failed!"), 1u);
    EXPECT_TRUE(applier.createdSourceKeys().empty());
}

// Without a "key_mode" the d_key is compared with the ui_key of the sources. The layers that show
// the source get the new medium but ignore "position": x stays 7 and does not become 100. The same
// attribute does move layers when they are named themselves.
TEST_F(ReplaceApplier, KeyedMediaBySourceKeyReplacesTheSourceButNotItsPlace) {
    mPhotoLayer->setPositionAt(Vec3(7.0f, 8.0f, 0.0f), 0);
    ReplaceConfigApplier applier = makeApplier();
    applier.apply(R"([{"replaces": [{"type": 1, "d_key": "slot_photo", "file": ")" +
                  file("template_wide.png") + R"(", "attr": {"adapt_type": 1, "position": [100, 50]}}]}])");
    AVSource* photo = mTemplate.asset("photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->sourceType(), AVSource::kTypeComp);
    EXPECT_EQ(mPhotoLayer->source(), photo);
    EXPECT_FLOAT_EQ(mPhotoLayer->positionAt(0).x(), 7.0f);
    ASSERT_EQ(applier.createdSourceKeys().size(), 1u);
    EXPECT_EQ(root().findSource(applier.createdSourceKeys()[0])->filePath(), file("template_wide.png"));
    EXPECT_EQ(applier.createdCompNames().size(), 1u);
}

// The key list handed to the applier holds "photo" twice, and the slot must still end with one
// usable source that its layer shows. The square file has the slot's size and no adapt type, so it
// takes the slot directly and its path can be compared.
TEST_F(ReplaceApplier, ASourceKeyListedTwiceIsReplacedOnce) {
    std::vector<std::string> keys = mTemplate.assetKeys();
    keys.push_back(mTemplate.prefixed("photo"));
    ReplaceConfigApplier applier(&root(), keys, &mTemplate.config(), nullptr);
    applier.apply(R"([{"replaces": [{"type": 1, "d_key": "slot_photo", "file": ")" +
                  file("template_square.png") + R"("}]}])");
    ASSERT_NE(mTemplate.asset("photo"), nullptr);
    EXPECT_EQ(mTemplate.asset("photo")->filePath(), file("template_square.png"));
    EXPECT_EQ(mPhotoLayer->source(), mTemplate.asset("photo"));
}

// With key_mode 2 the d_key is compared with the layers' ui_key, and "face" matches two of them.
// Each layer is fitted on its own and moved to the position.
TEST_F(ReplaceApplier, KeyedMediaByLayerFitsAndPlacesEveryLayer) {
    ReplaceConfigApplier applier = makeApplier();
    applier.apply(R"([{"replaces": [{"type": 1, "d_key": "face", "key_mode": 2, "file": ")" +
                  file("template_wide.png") + R"(", "attr": {"adapt_type": 3, "position": [100, 50]}}]}])");
    for (RenderAVLayer* layer : {mPhotoLayer, mSecondLayer}) {
        AVSource* shown = layer->source();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->sourceType(), AVSource::kTypeComp);
        // Here the composition source cannot take over the slot's key, since only the layers
        // change, so it gets a new key that is reported. That makes three keys: two composition
        // sources and the one medium.
        EXPECT_TRUE(contains(applier.createdSourceKeys(), shown->key()));
        EXPECT_FLOAT_EQ(layer->positionAt(0).x(), 100.0f);
        EXPECT_FLOAT_EQ(layer->positionAt(0).y(), 50.0f);
    }
    EXPECT_NE(mPhotoLayer->source(), mSecondLayer->source());
    // One fitting composition per layer, and the medium they show.
    EXPECT_EQ(applier.createdCompNames().size(), 2u);
    EXPECT_EQ(applier.createdSourceKeys().size(), 3u);
    // The slots' own sources stay for the caller.
    EXPECT_NE(mTemplate.asset("photo"), nullptr);
}

// The counts can be traced element by element. The first two give the two file messages. The third
// has no key_mode and fails among the sources; the fourth, with key_mode 0, and the text element
// with key_mode 2 fail among the layers, hence two layer messages. The text element for
// "slot_photo" finds no source of its kind. An unknown type, a bare number and an element without
// a type must change nothing.
TEST_F(ReplaceApplier, KeyedElementsThatFindNothingSayWhy) {
    AVSource* photo = mTemplate.asset("photo");
    ReplaceConfigApplier applier = makeApplier();
    applier.apply(R"([{"replaces": [
        {"type": 1, "d_key": "slot_photo"},
        {"type": 1, "d_key": "slot_photo", "file": "/no/such/file.png"},
        {"type": 1, "d_key": "nobody", "file": ")" +
                  file("template_wide.png") + R"("},
        {"type": 1, "d_key": "nobody", "key_mode": 0, "file": ")" +
                  file("template_wide.png") + R"("},
        {"type": 1, "d_key": "", "file": ")" +
                  file("template_wide.png") + R"("},
        {"type": 3, "d_key": "slot_photo"},
        {"type": 3, "d_key": "nobody", "key_mode": 2},
        {"type": 7, "d_key": "slot_photo"}, 5, {"d_key": "slot_photo"}]}])");
    EXPECT_EQ(mLog.count("file: is not exist!"), 1u);
    EXPECT_EQ(mLog.count("file:/no/such/file.png is not exist!"), 1u);
    EXPECT_EQ(mLog.count("Can't find source with key 'nobody'!"), 1u);
    // A photo is no text source.
    EXPECT_EQ(mLog.count("Can't find source with key 'slot_photo'!"), 1u);
    EXPECT_EQ(mLog.count("Can't find replaceable layer with key 'nobody'!"), 2u);
    // Comparing pointers, not file paths, shows that the source was not even swapped for an equal
    // one.
    EXPECT_EQ(mTemplate.asset("photo"), photo);
    EXPECT_EQ(mPhotoLayer->source(), photo);
    EXPECT_TRUE(applier.createdSourceKeys().empty());
}

// One entry carries both forms: its main_file is ignored for want of a configuration, yet its
// "replaces" list is still worked through. The keyed element also shows that a layer named by key
// takes a medium even where it showed a text before.
TEST_F(ReplaceApplier, WithoutAConfigurationOnlyTheKeyedElementsApply) {
    AVSource* photo = mTemplate.asset("photo");
    ReplaceConfigApplier applier = makeApplier(false);
    applier.apply(R"([{"main_file": ")" + file("template_wide.png") +
                  R"(", "replaces": [{"type": 1, "d_key": "caption", "key_mode": 2, "file": ")" +
                  file("template_square.png") + R"("}]}])");
    EXPECT_EQ(mTemplate.asset("photo"), photo);
    EXPECT_EQ(mPhotoLayer->source(), photo);
    ASSERT_NE(mTitleLayer->source(), nullptr);
    EXPECT_EQ(mTitleLayer->source()->filePath(), file("template_square.png"));
}

// An object, an array cut short and a bare number each log one parse error, which makes three. An
// array whose elements have the wrong shape is still an array: it changes nothing and the count
// stays at three.
TEST_F(ReplaceApplier, DocumentsThatAreNoArrayAreRefused) {
    AVSource* photo = mTemplate.asset("photo");
    for (const char* json : {"{\"main_file\": \"x\"}", "[{", "3"}) {
        ReplaceConfigApplier applier = makeApplier();
        applier.apply(json);
    }
    EXPECT_EQ(mLog.count("replace json parse error!"), 3u);
    ReplaceConfigApplier applier = makeApplier();
    applier.apply("");
    applier.apply("[]");
    applier.apply(R"([{}, 4, {"type": "1", "main_file": 5}, {"replaces": {}}])");
    EXPECT_EQ(mLog.count("replace json parse error!"), 3u);
    EXPECT_EQ(mTemplate.asset("photo"), photo);
}

// The configuration has to read the replace text first, because applyReplaceConfig() is given no
// document of its own and works from the stored one. With no adapt type the video itself becomes
// the slot's source.
TEST_F(ReplaceApplier, TheRootHandsItsReplaceTextToThePlainForm) {
    ASSERT_TRUE(mTemplate.config().readReplaceJson(
        R"([{"main_file": ")" + file("template_wide.mp4") + R"("}])", false));
    root().applyReplaceConfig(nullptr);
    AVSource* photo = mTemplate.asset("photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->filePath(), file("template_wide.mp4"));
    EXPECT_EQ(mPhotoLayer->source(), photo);
}

}  // namespace
