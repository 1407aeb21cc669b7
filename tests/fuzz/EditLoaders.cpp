// The edit interface's readers of stored projects and package folders:
// variant text, resource objects, package folders' config.json for every
// package kind, the sequence text of a media resource, and the keyframe and
// curve objects of animated properties.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/keyframes/SpringSolver.h"
#include "Render/Edit/packages/KYConfigBasedPackage.h"
#include "Render/Edit/packages/KYMediaFilePackage.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTextAnimationPackage.h"
#include "Render/Edit/packages/KYTextStylePackage.h"
#include "Render/Edit/packages/KYTrackAnimationPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYAudioManagerImpl.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Shape/Path.h"
#include "Render/Shape/Shape.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextSourceProvider.h"
#include "tests/fuzz/FuzzLoader.h"

using namespace KYEdit;

namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each caller stops when this returns false, so the readers under test see only documents that
// parsed. Text that is not JSON at all is tried on the entry points that take a string, such as
// variant_json and sequence_text.
bool parse(rapidjson::Document& document, const std::string& text) {
    return KYVideoEngine::Core::parseJsonDocument(document, text);
}

// What a stored project asks of a resource once it is read.
void use(const KYZUResource& resource) {
    (void)resource.width();
    (void)resource.duration();
    (void)resource.resourcePath();
    for (const auto& [name, value] : resource.fields()) (void)value.toJsonString();
    // The package is built from the copy, not the original, so the copy has to carry all that
    // KYPackage::create and toJson need.
    const KYZUResource copy = resource;
    const std::unique_ptr<KYPackage> package(KYPackage::create(copy, nullptr));
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    KYPackage::toJson(package.get(), writer);
}

// A few frames of the package's animator preset over a line of text.
void play(KYTextAnimationPackage& package) {
    KYEditTextAnimatorGroup* group = package.animatorGroup();
    // An input without a usable preset is an ordinary outcome and leaves nothing to play, so it is
    // not reported as a failure.
    if (!group || !group->isValid()) return;
    KYVideoEngine::Core::TextBuilder builder("Some text\nto animate", 1);
    builder.setFont(kSans, "", "");
    builder.setFontSize(24.0f);
    // The provider is declared after the builder it is made from, so it is destroyed first.
    const std::unique_ptr<KYVideoEngine::Core::TextSourceProvider> provider(
        KYVideoEngine::Core::TextSourceProvider::createFromBuilder(&builder, nullptr, true));
    provider->setAnimatorGroups({group});
    // The second argument of update is the frame divided by ten, so the three frames are asked for
    // at 0.0, 0.3 and 4.0. They run forward, as playback would.
    for (const int64_t frame : {int64_t{0}, int64_t{3}, int64_t{40}}) {
        provider->update(frame, static_cast<double>(frame) / 10.0, true);
        (void)provider->textBounds();
    }
}

// Values over the whole key range, through the eased spans and outside them.
void sample(KYKeyframeManagerImpl& keyframes) {
    // The int64 limits give the greatest distance from any stored key; a plain subtraction such as
    // max - (-1) would overflow there. The small keys fall among or near ordinary stored ones.
    for (const int64_t key :
         {std::numeric_limits<int64_t>::min(), int64_t{-1}, int64_t{0}, int64_t{20}, int64_t{250},
          int64_t{999}, int64_t{60000}, std::numeric_limits<int64_t>::max()}) {
        (void)keyframes.valueAt(key).toJsonString();
        // Both are made anew for each key, so a result left over from the previous key cannot pass
        // for this one's.
        KYZUVariant from;
        KYZUVariant to;
        (void)keyframes.keyframeProgress(key, from, to);
    }
}

std::string keyframeJson(const KYKeyframeManagerImpl& keyframes) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    keyframes.toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

KY_FUZZ_LOADER(variant_json, kytest::FuzzFormat::kJson, 1500, [] { return kytest::fuzzSeedFiles("variant"); })
(const std::string& input, kytest::FuzzScratch&) {
    // The text goes to the variant unparsed, so malformed JSON reaches its own reader. It is read
    // over a variant already holding 3, not over an empty one.
    KYZUVariant value(3);
    value.setFromJsonString(input);
    const std::string text = value.toJsonString();
    // What was written reads back as written (integers are written as
    // int64, so their kind may change once).
    KYZUVariant again;
    again.setFromJsonString(text);
    // The kind is asked of the first value, because the first write is where an integer's kind may
    // change. For other kinds the text must be stable: writing, reading and writing again gives
    // the same string.
    if (!value.isInteger()) {
        EXPECT_EQ(again.toJsonString(), text);
    }
    (void)again.getString();
    (void)again.getAffine();
    (void)again.getFloat();
}

KY_FUZZ_LOADER(resource_json, kytest::FuzzFormat::kJson, 1000, [] {
    std::vector<std::string> seeds = kytest::fuzzSeedFiles("resource");
    // The path depends on where the fixtures are, so this seed is joined at run time. The raw
    // string before it ends inside an open JSON string, which the one after it closes.
    seeds.push_back(std::string(R"({"type":3,"w":0,"h":0,"path":")") + KY_FIXTURE_DIR +
                    R"(/audio_mono441.wav","ext":{}})");
    return seeds;
})
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document document;
    if (!parse(document, input)) return;
    KYZUOptions options(64, 36, 25);
    options.setEnableAudio(false);
    // The resource is read against this manager's internals, so the manager is declared first and
    // outlives it.
    KYZUEditManager manager(options, false, 0, -1);
    const KYZUResource resource = KYPackage::resourceFromJson(document, manager.internal());
    // There is no condition here: once the text has parsed, the resource must be valid whatever
    // members are absent or of the wrong type.
    EXPECT_TRUE(resource.isValid());
    use(resource);
}

// One config.json read as every package kind that a folder can be.
KY_FUZZ_LOADER(package_config, kytest::FuzzFormat::kJson, 300,
               [] { return kytest::fuzzSeedFiles("package"); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("package/config.json", input);
    const std::string folder = scratch.file("package");
    // The loop counts through the enum, so it relies on the package kinds having consecutive
    // values with the sticker first and the track animation last. A kind added outside that range
    // would not be tried.
    for (int type = KYZUResourceTypeSticker; type <= KYZUResourceTypeTrackAnimation; ++type) {
        const KYZUResource resource(static_cast<KYZUResourceType>(type), folder);
        // One config.json cannot suit every kind, so an invalid resource is skipped, not failed.
        if (resource.isValid()) use(resource);
    }
    // These three are also opened directly, since use() asks only what all kinds share and calls
    // none of the getters below.
    const KYTrackAnimationPackage motion(folder);
    (void)motion.assetWidth();
    KYTextStylePackage style(folder);
    (void)style.fillColor();
    KYTextAnimationPackage animation(folder);
    play(animation);
}

// The sequence text that a media resource holds instead of a path; a
// sequence without its size asks its first item's file.
KY_FUZZ_LOADER(sequence_text, kytest::FuzzFormat::kJson, 300, [] {
    std::vector<std::string> seeds = kytest::fuzzSeedFiles("sequence");
    // The first item names a real file and the second has a duration but no path, so both forms of
    // item are among the seeds.
    seeds.push_back(std::string(R"({"fps":10,"list":[{"duration":1.5,"path":")") + KY_FIXTURE_DIR +
                    R"(/fuzz_clip.mp4"},{"duration":2}]})");
    return seeds;
})
(const std::string& input, kytest::FuzzScratch&) {
    const KYZUResource media(KYZUResourceTypeMediaFile, input);
    (void)media.duration();
    // The same text again, this time straight to the package, without a resource around it.
    KYMediaFilePackage package(input);
    (void)package.parseSequence();
    (void)package.isValid();
}

KY_FUZZ_LOADER(keyframe_json, kytest::FuzzFormat::kJson, 800,
               [] { return kytest::fuzzSeedFiles("keyframe"); })
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document document;
    if (!parse(document, input)) return;
    KYKeyframeManagerImpl keyframes(nullptr, document);
    sample(keyframes);
    // Written and read back, the same keyframes.
    const std::string written = keyframeJson(keyframes);
    // The second text is compared with the first written one, not with the input, whose spacing,
    // member order or unknown members need not survive a read.
    rapidjson::Document again;
    EXPECT_TRUE(parse(again, written));
    KYKeyframeManagerImpl reread(nullptr, again);
    EXPECT_EQ(reread.keyframeCount(), keyframes.keyframeCount());
    EXPECT_EQ(keyframeJson(reread), written);
    // The spring that a property may carry, with the parameters stored beside
    // the keyframes.
    KYKeyframeManagerImpl copy(nullptr, keyframes);
    // The spring is tied to the copy, the manager that later receives it, so the keyframes already
    // compared stay without one.
    auto spring = std::make_unique<SpringSolver>(&copy);
    spring->fromJson(document);
    // This has to be asked before the move below, which leaves the local pointer empty.
    if (spring->isApplicable()) {
        copy.setSpringSolver(std::move(spring));
        sample(copy);
    }
}

KY_FUZZ_LOADER(segment_path_json, kytest::FuzzFormat::kJson, 1500,
               [] { return kytest::fuzzSeedFiles("segment_path"); })
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document document;
    if (!parse(document, input)) return;
    KYZUSegmentPath path = readSegmentPath(document);
    const std::unique_ptr<KYVideoEngine::Core::Path> core = toCorePath(path);
    (void)core->length();
    const KYZUSegmentPath back = fromCorePath(*core);
    // A lone point has no segment to carry it over.
    if (path.count() > 1) {
        EXPECT_EQ(back.count(), path.count());
    }
    // The path as read is written here, not the one that came back from the core form, so the JSON
    // trip is checked on its own.
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    writeSegmentPath(path, writer);
    rapidjson::Document again;
    EXPECT_TRUE(parse(again, std::string(buffer.GetString(), buffer.GetSize())));
    // Unlike the core trip above, this one has no exception for short paths: a lone point must
    // survive it too.
    EXPECT_EQ(readSegmentPath(again).count(), path.count());
    // What a mask's transform does to a stored curve.
    path.rotate(30.0f);
    path.scale(0.5f, 2.0f);
    // 1e30 fits a float but its square does not. Floats near it lie about 7.6e22 apart, so points
    // with ordinary y values all land on the same y and the curve loses its height.
    path.translate(-4.0f, 1e30f);
    (void)toCorePath(path)->bounds();
}

KY_FUZZ_LOADER(segment_shape_json, kytest::FuzzFormat::kJson, 1000,
               [] { return kytest::fuzzSeedFiles("segment_shape"); })
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document document;
    if (!parse(document, input)) return;
    const KYZUShape shape = readSegmentShape(document);
    const std::unique_ptr<KYVideoEngine::Core::Shape> core = toCoreShape(shape);
    // A stored shape may give no core shape; that ends the run without a failure.
    if (!core) return;
    // The update comes first so that the bounds and length are asked of a shape brought up to
    // date.
    core->update();
    (void)core->bounds();
    (void)core->length();
    const KYZUShape back = fromCoreShape(*core);
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    // What is written is the shape after its trip through the core form. Only its being valid JSON
    // is checked, not that it equals the input.
    writeSegmentShape(back, writer);
    rapidjson::Document again;
    EXPECT_TRUE(parse(again, std::string(buffer.GetString(), buffer.GetSize())));
}

// An audio track of a stored project: over an audio file or a media
// sequence; what it reads is written back in the same form.
KY_FUZZ_LOADER(audio_track_json, kytest::FuzzFormat::kJson, 300, [] {
    // The first seed's "pack" is a plain path. The second's is a whole sequence as JSON inside a
    // JSON string, hence the escaped quotes around the same path.
    const std::string file = std::string(KY_FIXTURE_DIR) + "/audio_mono441.wav";
    return std::vector<std::string>{
        R"({"type":3,"pack":")" + file +
            R"(","id":"a1","enable":true,"start":1.5,"offset":0.25,"dur":1,"vol":0.5,"fade_in":0.1,)"
            R"("fade_out":0.2,"speed":1.5,"pitch":1.25,"loop":true})",
        R"({"type":3,"pack":"{\"width\":2,\"height\":2,\"fps\":1,\"list\":[{\"duration\":1,\"path\":\")" +
            file + R"(\"}]}","enable":false,"c_enable":true,"dur":2,"speed":0.5})",
    };
})
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document document;
    if (!parse(document, input)) return;
    KYZUEditManager manager(KYZUOptions(64, 36, 25), false, 0, -1);
    KYEditManagerInternal* project = manager.internal();
    KYAudioManagerImpl* audio = project->audioManagerImpl(true);
    std::unique_ptr<KYAudioTrackImpl> track(audio->createAudioTrackFromJson(project, document, nullptr));
    if (!track) return;
    audio->prepare(1024);
    // Reading begins at the track's own start, 1.5 in the first seed, because a read from zero
    // could end before the track is reached. The block size matches the one given to prepare.
    audio->setCurrentTime(track->startTime());
    // The caller owns the returned blocks and must release them with free, not delete.
    for (float* block : audio->readSamples(1024)) std::free(block);
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    track->toJson(writer);
    rapidjson::Document again;
    EXPECT_TRUE(parse(again, std::string(buffer.GetString(), buffer.GetSize())));
    // The writer gives a fixed set of members whatever the input held: the second seed has six,
    // yet 13 are expected back. A member added to or dropped from the track's toJson changes this
    // number.
    EXPECT_EQ(again.MemberCount(), 13u);
    // The track is destroyed before the manager, being declared later, so it is taken off the
    // audio manager while it and its uuid still exist.
    audio->removeTrack(track->uuid());
}
