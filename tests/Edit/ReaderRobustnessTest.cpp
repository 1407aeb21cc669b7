// The readers of outside input in the edit layer (variant text, resource
// objects, group objects, sequence text, package configurations) take every
// cut and every mangled byte of well-formed inputs without a crash and with
// a usable result.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTextAnimationPackage.h"
#include "Render/Edit/packages/KYTextStylePackage.h"
#include "Render/Edit/packages/KYTrackAnimationPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/KYTrackGroupImpl.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Shape/Shape.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/support/FakeEditTrack.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;

namespace {

// Every prefix of the text, and the text with each byte replaced in turn by
// a few that JSON gives a meaning to.
std::vector<std::string> variationsOf(const std::string& text) {
    // A text of n bytes gives n + 1 prefixes, the empty and the full one among them, and 7n
    // replacements. The 27 bytes of {"type":128,"value":"text"} make 28 + 189 = 217 texts.
    std::vector<std::string> out;
    for (size_t length = 0; length <= text.size(); ++length) out.push_back(text.substr(0, length));
    for (size_t i = 0; i < text.size(); ++i) {
        for (char c : {'"', '[', '{', '}', '-', '9', '\0'}) {
            // A fresh copy for each replacement, so at most one byte differs from the seed. The
            // zero byte stays inside the std::string and does not shorten it.
            std::string mangled = text;
            mangled[i] = c;
            out.push_back(mangled);
        }
    }
    return out;
}

}  // namespace

TEST(EditReaders, VariantTextNeverBreaks) {
    // The numbers sit at the limits: 18446744073709551615 is the largest unsigned 64-bit value,
    // and 1e39 is beyond the largest finite float.
    const char* seeds[] = {
        R"({"type":8192,"value":[1.0,2.0,3.0,4.0,5.0,6.0]})",
        R"({"type":128,"value":"text"})",
        R"({"type":64,"value":18446744073709551615})",
        R"({"type":2,"value":1e39})",
    };
    for (const char* seed : seeds) {
        for (const std::string& text : variationsOf(seed)) {
            // The variant already holds 3 before the read, and whatever the read leaves in it has
            // to be writable as text.
            KYZUVariant value(3);
            value.setFromJsonString(text);
            EXPECT_FALSE(value.toJsonString().empty());
        }
    }
}

// Keyframes and the curves of masks, speeds and path keyframes come from
// stored projects as well.
TEST(EditReaders, KeyframeAndCurveObjectsNeverBreak) {
    const char* seeds[] = {
        R"({"map":[{"time":0,"type":4,"value":"{\"type\":2,\"value\":0.5}"},)"
        R"({"time":40,"type":32,"value":"{\"type\":256,\"value\":[1.0,2.0]}",)"
        R"("path":{"close":false,"points":[[0.0,0.0],[0.5,0.0,0.0,-0.5,1.0,1.0]]}}]})",
        R"([{"close":true,"points":[[0.0,0.0],[10.0,0.0],[2.0,0.0,0.0,-2.0,14.0,4.0]]},{"points":[[1,1],[2,2]]}])",
    };
    for (const char* seed : seeds) {
        for (const std::string& text : variationsOf(seed)) {
            rapidjson::Document document;
            // These readers take a parsed document, so texts that do not parse are left out.
            if (!KYVideoEngine::Core::parseJsonDocument(document, text)) continue;
            KYKeyframeManagerImpl keyframes(nullptr, document);
            keyframes.valueAt(20);
            // The seed holds two keyframes. Mangling may lose some of them but must not add any,
            // hence an upper bound and no exact count; the same goes for the segments below.
            EXPECT_LE(keyframes.keyframeCount(), 2u);
            const KYZUShape shape = readSegmentShape(document);
            EXPECT_LE(shape.segments().size(), 2u);
            // RapidJSON asserts on an index into something that is no array or is out of range, so
            // both are checked first.
            if (document.IsArray() && !document.Empty()) readSegmentPath(document[0]);
            EXPECT_EQ(readSegmentPath(document).count(), 0u);
            std::unique_ptr<KYVideoEngine::Core::Shape> core = toCoreShape(shape);
            // The conversion gives null exactly when the shape has no segments, so a caller can
            // tell an empty shape by the pointer.
            EXPECT_EQ(core == nullptr, shape.segments().empty());
        }
    }
}

TEST(EditReaders, ResourceAndGroupObjectsNeverBreak) {
    kytest::LogCapture quiet;
    KYZUOptions options(64, 36, 25);
    options.setEnableAudio(false);
    KYZUEditManager manager(options, false, 0, -1);
    kytest::FakeTrackComposite composite(manager.internal(), 10);
    // The track has to exist before the seeds are built, because its id is pasted into the group
    // seed and only a known id can be found.
    kytest::FakeEditTrack* track = composite.addFake(KYZUTrackTypeMedia, 0.0, 0.0, 1.0);
    const std::string seeds[] = {
        R"({"type":1,"w":64,"h":36,"tex":7,"flip":true,"ext":{"a":"{\"type\":8,\"value\":2}"}})",
        R"({"type":4,"w":2,"h":2,"path":"{\"width\":2,\"height\":2,\"fps\":1,\"list\":[{\"duration\":1}]}","ext":{}})",
        R"({"type":2,"w":5,"h":6,"comp":"absent","ext":{}})",
        R"({"id":"g","tracks":[")" + track->uuid() + R"(","x"]})",
    };
    for (const std::string& seed : seeds) {
        for (const std::string& text : variationsOf(seed)) {
            rapidjson::Document document;
            if (!KYVideoEngine::Core::parseJsonDocument(document, text)) continue;
            const KYZUResource resource = KYPackage::resourceFromJson(document, manager.internal());
            // Even an object that cannot be rebuilt gives a valid resource, since the reader falls
            // back to texture 0.
            EXPECT_TRUE(resource.isValid()) << text;
            auto* group = dynamic_cast<KYTrackGroupImpl*>(composite.addGroupAtIndex(0));
            group->fromJson(document);
            // The seed lists the real track and "x", which names none, so one track is the most a
            // group can end up with.
            EXPECT_LE(group->tracks().size(), 1u);
            // The group goes again after each text, so groups do not pile up over the many
            // variations.
            composite.deleteGroup(group->uuid());
        }
    }
}

TEST(EditReaders, SequenceTextAndPackageConfigurationsNeverBreak) {
    kytest::LogCapture quiet;
    const std::string sequence =
        R"({"width":640,"height":360,"fps":25,"rotate":90,"list":[{"duration":2,"path":"/nowhere/a.mp4"}]})";
    for (const std::string& text : variationsOf(sequence)) {
        const KYZUResource media(KYZUResourceTypeMediaFile, text);
        EXPECT_EQ(media.resourceType(), KYZUResourceTypeMediaFile);
    }
    kytest::TempDir dir;
    // Settings for three package kinds share one configuration, so the same folder can be opened
    // by all three classes.
    const std::string config =
        R"({"mod_type":5,"size":[300,200],"trackanim":{"asset_size":[1,2]},"style":{"fill":"#FF0000",)"
        R"("width":2,"strokeOverFill":true},"text_anim":{"text_property":{"size":8},"animator":[{}]}})";
    int index = 0;
    for (const std::string& text : variationsOf(config)) {
        // A variation costs a folder on disk, so only one in twelve is written. As 12 and the 7
        // replacement characters share no factor, the sample still passes through all of the
        // characters.
        if (index % 12 == 0) {
            const std::string folder = kytest::packageFolder(dir, "p" + std::to_string(index), text);
            KYTrackAnimationPackage motion(folder);
            KYTextStylePackage style(folder);
            KYTextAnimationPackage animation(folder);
            // A text style needs mod_type 7 and a text animation 8, so one folder can never be
            // valid as both.
            EXPECT_FALSE(style.isValid() && animation.isValid());
        }
        ++index;
    }
}
