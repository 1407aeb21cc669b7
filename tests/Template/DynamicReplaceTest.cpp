#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicExitComp.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/RenderContext.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "tests/Template/TemplateFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

const std::vector<std::string> kMedia = {fixtureFile("cache_still1080.png"), fixtureFile("two_tone.png"),
                                         fixtureFile("two_tone.bmp"),        fixtureFile("palette.png"),
                                         fixtureFile("marker.jpg"),          fixtureFile("player_photo.png")};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string mediaElement(const std::string& file, const std::string& extra = "") {
    return R"({"type": 1, "file": )" + quoted(file) + extra + "}";
}

// The file a layer of comp with the ui key shows; "" when there is none.
std::string fileOf(RenderComp* comp, const std::string& uiKey) {
    auto* layer = dynamic_cast<RenderAVLayer*>(comp->findLayerByUiKey(uiKey));
    AVSource* source = layer ? layer->source() : nullptr;
    return source && source->sourceType() == AVSource::kTypeFile ? source->filePath() : std::string();
}

size_t sourcesShowing(RenderManager& root, const std::string& path) {
    size_t count = 0;
    for (const auto& [key, source] : root.sources()) count += source->filePath() == path ? 1 : 0;
    return count;
}

class DynamicReplaceTest : public ::testing::Test {
protected:
    // The dynamic example laid out for the main files of the document, which
    // the context then applies.
    void play(const std::string& json) {
        mConfig = std::make_unique<Config>(kytest::templateFolder("dynamic_player"));
        ASSERT_TRUE(mConfig->readReplaceJson(json, false));
        mContext = std::make_unique<RenderContext>(mConfig.get(), false, 0, -1);
        ASSERT_EQ(mContext->constructResults().size(), 6u);
    }
    void TearDown() override {
        mContext.reset();
        mConfig.reset();
    }
    RenderComp* used(size_t i) { return mContext->usedComps().at(i); }

    const std::string mNewImage = fixtureFile("player_photo.png");
    kytest::LogCapture mLog;
    std::unique_ptr<Config> mConfig;
    std::unique_ptr<RenderContext> mContext;
};

}  // namespace

TEST_F(DynamicReplaceTest, MainFilesAddressTheMediaGroupsInTurn) {
    const std::string other = fixtureFile("two_tone.png");
    play("[{\"main_file\": " + quoted(kMedia[0]) + ", \"replaces\": [" + mediaElement(mNewImage) + "]}," +
         // No main file: keyed elements over the whole context; the group
         // index does not move.
         "{\"replaces\": [" + mediaElement(other, R"(, "d_key": "outro")") + ", " +
         mediaElement(other, R"(, "d_key": "nothing")") + "]}," + "{\"main_file\": " + quoted(kMedia[1]) +
         ", \"replaces\": [" + mediaElement(mNewImage, R"(, "d_key_prefix": "dpic")") + ", " +
         mediaElement(mNewImage) + "]}," +
         // A group layer keyed "dimg" alone keeps its key.
         "{\"main_file\": " + quoted(kMedia[2]) + ", \"replaces\": [" + mediaElement(mNewImage) + "]}," +
         // The nested slot's layer has no key to search by.
         "{\"main_file\": " + quoted(kMedia[3]) + ", \"replaces\": [" + mediaElement(mNewImage) + "]}," +
         "{\"main_file\": " + quoted(kMedia[4]) + ", \"replaces\": [" + mediaElement("/no/such/file.png") +
         "]}," + "{\"main_file\": " + quoted(kMedia[5]) + "}]");
    const size_t poolBefore = mContext->sources().size();
    mContext->applyReplaceConfig(nullptr);

    EXPECT_EQ(fileOf(used(0), "dtext_e.1"), mNewImage) << "group 0 is the entrance";
    EXPECT_EQ(fileOf(mContext->exitComp(), "outro"), other);
    EXPECT_TRUE(mLog.contains("Can't find d_key:nothing"));
    // Group 1 is the first copy of segment A: "dimg_a" becomes "dpic_a" for
    // the first element, "dtext_a" for the second.
    EXPECT_EQ(fileOf(used(1), "dpic_a.1"), mNewImage);
    EXPECT_EQ(fileOf(used(1), "dtext_a.2"), mNewImage);
    EXPECT_EQ(fileOf(used(1), "dtext_a.1"), "");
    EXPECT_EQ(fileOf(used(3), "dpic_a.1"), "") << "other copies of A are untouched";
    EXPECT_EQ(fileOf(used(2), "dimg.1"), mNewImage);
    EXPECT_TRUE(mLog.contains("Can't find replaceable layer on " + kMedia[3] + "!"));
    // A missing file changes nothing and leaves no source behind.
    EXPECT_EQ(fileOf(used(3), "dtext_a.1"), "");
    EXPECT_EQ(sourcesShowing(*mContext, "/no/such/file.png"), 0u);
    EXPECT_EQ(mContext->sources().size(), poolBefore + 5u) << "one new source per element applied";
}

TEST_F(DynamicReplaceTest, ADocumentThatDoesNotParseReplacesNothing) {
    play("[{\"main_file\": " + quoted(kMedia[0]) + "}, {\"main_file\": " + quoted(kMedia[1]) + "}, " +
         "{\"main_file\": " + quoted(kMedia[2]) + "}, {\"main_file\": " + quoted(kMedia[3]) + "}, " +
         "{\"main_file\": " + quoted(kMedia[4]) + "}, {\"main_file\": " + quoted(kMedia[5]) + "}]");
    const size_t poolBefore = mContext->sources().size();
    for (const char* broken : {"[{\"main_file\": ", "{\"main_file\": \"a.png\"}"}) {
        mLog.clear();
        applyRenderContextReplaceConfig(mContext.get(), broken, nullptr);
        EXPECT_EQ(mLog.count("Replace config parse error!"), 1u) << broken;
        EXPECT_TRUE(mLog.contains("[WARN"));
    }
    EXPECT_EQ(mContext->sources().size(), poolBefore);
    // Nothing at all for an empty text.
    mLog.clear();
    applyRenderContextReplaceConfig(mContext.get(), "", nullptr);
    EXPECT_TRUE(mLog.lines().empty());
}
