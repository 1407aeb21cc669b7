// The project JSON of an edit manager and the composite objects in it, on
// projects without tracks: the stored form, what is read back of the
// options and of a composite's scalars, and what a text that does not parse
// gives.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/GL/GLLimits.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYEdit;

namespace {

// Audio is switched off for the managers in these tests, which is why the stored options below say
// "audio":false.
KYZUOptions quietOptions(int width, int height, int fps = 25) {
    KYZUOptions options(width, height, fps);
    options.setEnableAudio(false);
    return options;
}

std::string compositeJson(KYCompositeImpl* composite) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    composite->toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The composite belongs to the manager, which finds it again by its id; the tests do not delete
// it. The parsed document ends with this call, so only what was read out of it remains.
KYCompositeImpl* readComposite(KYZUEditManager& manager, const std::string& json) {
    rapidjson::Document doc;
    KYVideoEngine::Core::parseJsonDocument(doc, json);
    return manager.internal()->compositeFromJson(doc, nullptr);
}

}  // namespace

// The whole text is compared, so a renamed key, a changed order or a different number form fails
// here. The rate is an integer in the options but a double, 25.0, in the base composition.
TEST(ProjectJson, AnEmptyProjectIsStoredInItsExactForm) {
    KYZUEditManager manager(quietOptions(64, 36), false, 0, -1);
    manager.setDurationInFrame(100);
    EXPECT_EQ(
        manager.internal()->projectJson(),
        R"({"options":{"width":64,"height":36,"fps":25,"audio":false,"font":"","scale":100,"cache":false,)"
        R"("cahce_s":300},"composite":[],"base":{"name":"ky_edit_manager_2111","follow":false,"width":64,)"
        R"("height":36,"dur_f":100,"fps":25.0,"tracks":[],"groups":[]},"version":2})");
}

TEST(ProjectJson, CompositeScalarsAreReadByTypeAndBounded) {
    KYZUEditManager manager(quietOptions(64, 36), false, 0, -1);
    // The upper bound for a side depends on the GL implementation, so it is asked for and not
    // written as a number.
    const int largest = KYVideoEngine::Core::glMaxTextureSize(KYVideoEngine::Core::openGLSuite());
    // Expected values after reading, for a 64 x 36 project at 25 fps. In case "e" the width -3
    // becomes 0 and so shows as 64, the height of two billion is cut to the largest texture size,
    // the frame count "7" is a string and gives 0, and the rate -25 falls back to 25. In case "f"
    // the composite follows the project, so its own 5 x 5 at 60 fps is ignored, but its 10 frames
    // are kept.
    struct Case {
        const char* json;
        int width, height, fps;
        int64_t frames;
        bool follows;
    };
    // A rate or side that is missing or not positive is read as 0, which a
    // composition takes as the project's.
    const Case cases[] = {
        {R"({"name":"a","width":320,"height":240,"dur_f":50,"fps":30})", 320, 240, 30, 50, false},
        {R"({"name":"b","width":320,"height":240,"dur_f":50,"fps":"30"})", 320, 240, 25, 50, false},
        {R"({"name":"c","width":8,"height":8,"dur_f":3000000000,"fps":25.0})", 8, 8, 25, 3000000000, false},
        {R"({"name":"d","width":8,"height":8,"dur_f":-5,"fps":25.0})", 8, 8, 25, 0, false},
        {R"({"name":"e","width":-3,"height":2000000000,"dur_f":"7","fps":-25.0})", 64, largest, 25, 0, false},
        {R"({"name":"f","follow":true,"width":5,"height":5,"dur_f":10,"fps":60.0})", 64, 36, 25, 10, true},
        {R"({"width":16,"height":16,"dur_f":10,"fps":25.0})", 16, 16, 25, 10, false},
    };
    for (const Case& c : cases) {
        KYCompositeImpl* child = readComposite(manager, c.json);
        ASSERT_NE(child, nullptr) << c.json;
        EXPECT_EQ(child->width(), c.width) << c.json;
        EXPECT_EQ(child->height(), c.height) << c.json;
        EXPECT_EQ(child->fps(), c.fps) << c.json;
        EXPECT_EQ(child->frames(), c.frames) << c.json;
        EXPECT_EQ(child->follows(), c.follows) << c.json;
        // The last case has no name and still gets an id under which the manager finds it.
        EXPECT_FALSE(child->uuid().empty()) << c.json;
        EXPECT_EQ(manager.composite(child->uuid()), child) << c.json;
        // Written back with the frame count in 64 bits and the rate a double.
        const rapidjson::Document doc = kytest::parseJson(compositeJson(child));
        // Case "c" has 3000000000 frames, more than a 32-bit int holds, so a narrower write would
        // show here.
        EXPECT_EQ(doc["dur_f"].GetInt64(), c.frames) << c.json;
        EXPECT_TRUE(doc["fps"].IsDouble()) << c.json;
    }
    // A second composite of a taken id is not taken.
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    rapidjson::Document again;
    KYVideoEngine::Core::parseJsonDocument(again, cases[0].json);
    // The loop above has already registered the id "a". The second read returns null, sets the
    // error and leaves the number of composites as it was.
    EXPECT_EQ(manager.internal()->compositeFromJson(again, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(manager.internal()->composites().size(), std::size(cases));
}

TEST(ProjectJson, ChildrenAreStoredInIdOrderAndReadBack) {
    KYZUEditManager manager(quietOptions(64, 36), false, 0, -1);
    std::vector<std::string> made;
    // The composites get generated ids, so their order of creation says nothing about the order of
    // the ids. They are collected to look them up in the copy.
    for (int i = 0; i < 5; ++i) made.push_back(manager.createComposite(10 + i, nullptr)->uuid());
    manager.createComposite(32, 16, 3, nullptr);
    const std::string stored = manager.internal()->projectJson();
    const rapidjson::Document doc = kytest::parseJson(stored);
    std::vector<std::string> written;
    for (const auto& child : doc["composite"].GetArray()) written.emplace_back(child["name"].GetString());
    // Sorting by id makes the stored text independent of the order of creation. The count is the
    // five from the loop and the one with a size of its own.
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
    EXPECT_EQ(written.size(), 6u);

    KYZUEditManager copy(quietOptions(64, 36), stored, false, 0, -1);
    for (const std::string& id : made) EXPECT_NE(copy.composite(id), nullptr) << id;
    // Reading and writing again has to give the same text to the byte, ids and order included.
    EXPECT_EQ(copy.internal()->projectJson(), stored);
}

TEST(ProjectJson, StoredOptionsFillOnlyWhatTheHostLeftAtZero) {
    const std::string stored =
        R"({"options":{"width":320,"height":240,"fps":30,"audio":true,"font":"x.ttf","scale":50},"base":{}})";
    // The size is taken as a pair: with 64 x 0 the stored 320 x 240 replaces both sides, while the
    // rate of 25, which is not zero, stays. With 0, 0, 0 all three come from the text.
    struct Case {
        int width, height, fps;
        int wantWidth, wantHeight, wantFps;
    };
    for (const Case& c :
         {Case{0, 0, 0, 320, 240, 30}, Case{64, 36, 25, 64, 36, 25}, Case{64, 0, 25, 320, 240, 25}}) {
        KYZUEditManager manager(quietOptions(c.width, c.height, c.fps), stored, false, 0, -1);
        EXPECT_EQ(manager.width(), c.wantWidth) << c.width;
        EXPECT_EQ(manager.height(), c.wantHeight) << c.width;
        EXPECT_EQ(manager.fps(), c.wantFps) << c.width;
        // The stored "scale" of 50 is not taken over; the host's preview scale stays at 100.
        EXPECT_EQ(manager.options().previewScale(), 100) << c.width;
        // The load context keeps the size the project was stored at, even where the host's size
        // wins.
        EXPECT_EQ(manager.internal()->loadContext().width, 320) << c.width;
        EXPECT_EQ(manager.internal()->loadContext().height, 240) << c.width;
    }
}

TEST(ProjectJson, GroupsOfTheStoredRootListOnlyTracksThatAreThere) {
    const std::string stored = R"({"options":{"width":64,"height":36,"fps":25},"base":{"dur_f":50,)"
                               R"("groups":[{"id":"g1","tracks":["absent",7]},5,{"id":"g1"},{"id":""}]}})";
    KYZUEditManager manager(quietOptions(64, 36), stored, false, 0, -1);
    // Each of the four array entries makes a group, even the bare number 5, so the later groups
    // keep their index.
    ASSERT_EQ(manager.groups().size(), 4u);
    EXPECT_EQ(manager.groups()[0]->uuid(), "g1");
    // "absent" names no track and 7 is no string, so neither gets into the group.
    EXPECT_TRUE(manager.groups()[0]->tracks().empty());
    // A second group of the id, and one of an empty id, keep their own.
    EXPECT_NE(manager.groups()[2]->uuid(), "g1");
    EXPECT_FALSE(manager.groups()[3]->uuid().empty());
    EXPECT_EQ(manager.frames(), 50);
}

TEST(ProjectJson, TextThatIsNoProjectGivesAnEmptyProjectOfTheOptions) {
    for (const std::string text : {"{\"options\":", "[1,2]", "", "null"}) {
        // The capture comes first because the manager logs while it is constructed. "[1,2]" and
        // "null" are well-formed JSON but no objects, and they are reported like text that does
        // not parse.
        kytest::LogCapture log;
        KYZUEditManager manager(quietOptions(64, 36), text, false, 0, -1);
        EXPECT_TRUE(log.contains("KYZUEditManager:parse json failed!")) << text;
        EXPECT_EQ(manager.width(), 64) << text;
        EXPECT_TRUE(manager.groups().empty()) << text;
        EXPECT_TRUE(manager.tracks().empty()) << text;
        EXPECT_EQ(manager.uuid(), "ky_edit_manager_2111") << text;
    }
}

TEST(ProjectJson, ResizingRebuildsTheProjectAtTheNewSize) {
    KYZUEditManager manager(quietOptions(1920, 1080), false, 0, -1);
    manager.setDurationInFrame(75);
    manager.addGroupAtIndex(0);
    // The id is kept instead of the pointer, so the child can be looked up again after the
    // rebuild.
    const std::string child = manager.createComposite(20, nullptr)->uuid();
    // A reset to the current size does nothing and returns false, unless the last argument forces
    // the rebuild. The forced one must not lose the group.
    EXPECT_FALSE(manager.resetEditSize(1920, 1080, false));
    EXPECT_TRUE(manager.resetEditSize(1920, 1080, true));
    EXPECT_EQ(manager.groups().size(), 1u);

    ASSERT_TRUE(manager.resetEditSize(1280, 720, false));
    EXPECT_EQ(manager.options().width(false), 1280);
    EXPECT_EQ(manager.options().height(false), 720);
    EXPECT_EQ(manager.width(), 1280);
    // The load context holds the size before the change, 1920 x 1080, while the manager already
    // reports the new one.
    EXPECT_EQ(manager.internal()->loadContext().width, 1920);
    EXPECT_EQ(manager.internal()->loadContext().height, 1080);
    EXPECT_EQ(manager.frames(), 75);
    EXPECT_EQ(manager.groups().size(), 1u);
    // The child follows the project to its new size.
    ASSERT_NE(manager.composite(child), nullptr);
    EXPECT_EQ(manager.composite(child)->width(), 1280);
    // Only the size follows the project; the child's length of 20 frames stays.
    EXPECT_EQ(manager.composite(child)->frames(), 20);
}
