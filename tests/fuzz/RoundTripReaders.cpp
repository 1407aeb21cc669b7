// The round-trip mode's readers: every reader of stored projects and
// packages that has a writer, each reading an input as the engine reads such
// a file and handing back what the engine writes of it. The seeds are the
// engine's own written forms (StoredProjectSeeds.h) and the committed seeds
// of the loaders.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/MemoryInputStream.h"
#include "Render/Audio/MemoryOutputStream.h"
#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/effects/KYAnimationEffectManager.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "Render/Edit/effects/KYTrackAnimationEffectManager.h"
#include "Render/Edit/effects/KYVideoEffectManager.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/fuzz/FuzzRoundTrip.h"
#include "tests/fuzz/StoredProjectSeeds.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TestInputStream.h"

using namespace KYEdit;

namespace {

// An absolute path, so the font found does not depend on the folder the harness runs in.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The options of every project a reader makes: those of the seeds.
KYZUOptions projectOptions() {
    // 64 by 36 at 25 frames a second; both sides lie well under the 256 that drawsQuickly allows.
    KYZUOptions options(64, 36, 25);
    options.setDefaultFontFile(kFont);
    return options;
}

// Hands the callable a writer over a fresh buffer and returns the text it leaves there. The
// callable must write one complete JSON value, since nothing is opened or closed around its calls.
template <class Write>
std::string written(Write write) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    write(writer);
    // The length is passed along, so a zero byte in the buffer would not cut the text short.
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Empty only when the text does not parse. A document that parses as null, a number or an array is
// still returned, so a caller that needs an object has to check for one.
std::optional<rapidjson::Document> parsed(const std::string& input) {
    rapidjson::Document document;
    if (!KYVideoEngine::Core::parseJsonDocument(document, input)) return std::nullopt;
    return document;
}

// A track object read into a new project's root and written as the project
// writes it; nothing when the project does not take the track.
std::optional<std::string> readTrack(const std::string& input) {
    // Packages are resolved in the text, so this has to come before parsing.
    std::optional<rapidjson::Document> document = parsed(kytest::resolvePackages(input));
    if (!document) return std::nullopt;
    // The track below is a bare pointer obtained through this manager and is not deleted here; it
    // has to be written before the manager goes out of scope.
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    KYZUTrack* track = manager.internal()->trackFromJson(*document, nullptr);
    if (!track) return std::nullopt;
    // trackFromJson returns the general track type, so a cast finds the implementation whose
    // toJson is to be called. A track that is neither visual nor sound counts as not read.
    if (auto* visual = dynamic_cast<KYRenderTrackImpl*>(track)) {
        return written([&](KYJsonWriter& writer) { visual->toJson(writer); });
    }
    if (auto* sound = dynamic_cast<KYAudioTrackImpl*>(track)) {
        return written([&](KYJsonWriter& writer) { sound->toJson(writer); });
    }
    return std::nullopt;
}

std::vector<std::string> trackSeeds(int type) {
    std::vector<std::string> seeds = kytest::storedTrackObjects(type);
    // With no stored track of this type the list would be empty; a bare object stands in,
    // {"type":3} for type 3, so each track reader starts from at least one seed.
    if (seeds.empty()) seeds.push_back(R"({"type":)" + std::to_string(type) + "}");
    return seeds;
}

// Leaves out key and value together when the list is empty. The count is checked before Key,
// because a key written without its value would break the object, which the caller must already
// have opened.
template <class Manager>
void writeList(KYJsonWriter& writer, const char* key, Manager* manager) {
    if (manager->effectCount() == 0) return;
    writer.Key(key);
    manager->toJson(writer);
}

// The software rasteriser takes long over big compositions and tracks.
bool drawsQuickly(KYCompositeImpl& composite, int depth = 0) {
    constexpr int kMaxDrawnSide = 256;
    // A side of exactly 256 still passes; 257 does not.
    if (composite.width() > kMaxDrawnSide || composite.height() > kMaxDrawnSide) return false;
    for (const auto& [id, track] : composite.tracks()) {
        auto* visual = dynamic_cast<KYRenderTrackImpl*>(track);
        // Tracks that are not visual give null in the cast and do not count, whatever they hold.
        if (visual && (visual->width() > kMaxDrawnSide || visual->height() > kMaxDrawnSide)) return false;
    }
    // Children are called with depth 1 and stop here, after their own size and tracks are checked.
    // Only the root's call walks the edit manager's compositions, so the recursion ends after one
    // level even when compositions show one another.
    if (depth > 0) return true;
    for (const auto& [id, child] : composite.editManagerInternal()->composites()) {
        if (!drawsQuickly(*child, depth + 1)) return false;
    }
    return true;
}

// The form is binary and may hold zero bytes, so the string is built from pointer and size.
std::string thumbnailForm(KYVideoEngine::Audio::AudioThumbnail& thumbnail) {
    KYVideoEngine::Audio::MemoryOutputStream out;
    thumbnail.writeTo(out);
    return std::string(static_cast<const char*>(out.data()), out.size());
}

}  // namespace

// The whole project: options, children and the root, with groups. What it
// writes does not depend on whether a frame has been drawn: it is written
// before and after one (when the project is small enough to draw quickly).
KY_FUZZ_ROUND_TRIP(project_json, kytest::FuzzFormat::kJson, 60,
                   [] { return std::vector<std::string>{kytest::storedProjectJson()}; })
(const std::string& input, kytest::FuzzScratch&) {
    KYZUEditManager manager(projectOptions(), kytest::resolvePackages(input), false, 0, -1);
    // Taken before any drawing, so it shows what reading alone produced.
    const std::string before = manager.internal()->projectJson();
    // Without a GL context, or with a big project, the undrawn form is still a full result: the
    // round trip is checked, only the comparison across a frame is left out.
    if (!kytest::GLTestEnvironment::context() || !drawsQuickly(*manager.internal())) return before;
    // At 25 frames a second 0.2 s is frame 5, so the frame drawn is not the first.
    manager.setCurrentTime(0.2);
    manager.draw();
    const std::string after = manager.internal()->projectJson();
    const std::string difference = kytest::writtenFormsDiffer("project_json (a frame drawn between)",
                                                              kytest::FuzzFormat::kJson, before, after);
    // A difference is recorded without ending the run, and the later form is still returned for
    // the round trip.
    EXPECT_TRUE(difference.empty()) << "a frame changed what the project writes at " << difference;
    return after;
}

// The type number only picks the seeds. readTrack does not hold an input to it, so a mutated one
// may come back as another kind of track.
KY_FUZZ_ROUND_TRIP(media_track_json, kytest::FuzzFormat::kJson, 100, [] { return trackSeeds(0); })
(const std::string& input, kytest::FuzzScratch&) {
    return readTrack(input);
}

KY_FUZZ_ROUND_TRIP(sticker_track_json, kytest::FuzzFormat::kJson, 100, [] { return trackSeeds(1); })
(const std::string& input, kytest::FuzzScratch&) {
    return readTrack(input);
}

KY_FUZZ_ROUND_TRIP(text_track_json, kytest::FuzzFormat::kJson, 100, [] { return trackSeeds(2); })
(const std::string& input, kytest::FuzzScratch&) {
    return readTrack(input);
}

// Shares readTrack with the visual kinds; a sound track is written by its second cast.
KY_FUZZ_ROUND_TRIP(audio_track_json, kytest::FuzzFormat::kJson, 150, [] { return trackSeeds(3); })
(const std::string& input, kytest::FuzzScratch&) {
    return readTrack(input);
}

// The five effect lists of a visual track, each read by its manager.
KY_FUZZ_ROUND_TRIP(effect_lists_json, kytest::FuzzFormat::kJson, 100,
                   [] { return kytest::storedEffectLists(); })
(const std::string& input, kytest::FuzzScratch&) {
    std::optional<rapidjson::Document> document = parsed(kytest::resolvePackages(input));
    // The object check guards GetObject below, which must not be called on another kind of value.
    if (!document || !document->IsObject()) return std::nullopt;
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    // The track is only a host for the five managers, so its texture, size and 2 s length do not
    // reach the result.
    auto* track = dynamic_cast<KYRenderTrackImpl*>(
        manager.createMediaTrack(KYZUResource(1u, 16, 8, false), 2.0, nullptr));
    if (!track) return std::nullopt;
    // Members are taken in the input's order. Unknown names and values that are not objects are
    // passed over, and a name that occurs twice is handed to its manager twice.
    for (const auto& member : document->GetObject()) {
        if (!member.value.IsObject()) continue;
        if (KYVideoEngine::Core::jsonNameIs(member.name, "g_eff"))
            track->genericEffectManager()->fromJson(member.value);
        if (KYVideoEngine::Core::jsonNameIs(member.name, "f_eff"))
            track->filterEffectManager()->fromJson(member.value);
        if (KYVideoEngine::Core::jsonNameIs(member.name, "v_eff"))
            track->videoEffectManager()->fromJson(member.value);
        if (KYVideoEngine::Core::jsonNameIs(member.name, "va_eff"))
            track->animationEffectManager()->fromJson(member.value);
        if (KYVideoEngine::Core::jsonNameIs(member.name, "ta_eff"))
            track->trackAnimationEffectManager()->fromJson(member.value);
    }
    // The order written is fixed: an input with "ta_eff" ahead of "g_eff" comes back with "g_eff"
    // first. When all lists are empty the result is {}, not a refusal.
    return written([&](KYJsonWriter& writer) {
        writer.StartObject();
        writeList(writer, "g_eff", track->genericEffectManager());
        writeList(writer, "f_eff", track->filterEffectManager());
        writeList(writer, "v_eff", track->videoEffectManager());
        writeList(writer, "va_eff", track->animationEffectManager());
        writeList(writer, "ta_eff", track->trackAnimationEffectManager());
        writer.EndObject();
    });
}

// A resource object of a track or an effect: the package it names, probed.
KY_FUZZ_ROUND_TRIP(resource_json, kytest::FuzzFormat::kJson, 300, [] {
    std::vector<std::string> seeds = kytest::storedResourceObjects();
    for (const std::string& seed : kytest::fuzzSeedFiles("resource")) seeds.push_back(seed);
    return seeds;
})
(const std::string& input, kytest::FuzzScratch&) {
    std::optional<rapidjson::Document> document = parsed(kytest::resolvePackages(input));
    if (!document) return std::nullopt;
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    // There is no object check here, so arrays, numbers and null reach resourceFromJson too.
    const KYZUResource resource = KYPackage::resourceFromJson(*document, manager.internal());
    return written([&](KYJsonWriter& writer) { KYPackage::toJson(resource, writer); });
}

KY_FUZZ_ROUND_TRIP(keyframe_json, kytest::FuzzFormat::kJson, 400,
                   [] { return kytest::fuzzSeedFiles("keyframe"); })
(const std::string& input, kytest::FuzzScratch&) {
    std::optional<rapidjson::Document> document = parsed(input);
    if (!document) return std::nullopt;
    // Built straight from the document with a null first argument and no project around it. Any
    // parsed value is accepted, not just an object.
    KYKeyframeManagerImpl keyframes(nullptr, *document);
    return written([&](KYJsonWriter& writer) { keyframes.toJson(writer); });
}

KY_FUZZ_ROUND_TRIP(variant_json, kytest::FuzzFormat::kJson, 600,
                   [] { return kytest::fuzzSeedFiles("variant"); })
(const std::string& input, kytest::FuzzScratch&) {
    KYZUVariant value;
    // The variant takes the raw text and the outcome is not looked at, so this reader never
    // refuses: text that is not JSON also yields a written form, that of whatever the variant then
    // holds.
    value.setFromJsonString(input);
    return value.toJsonString();
}

KY_FUZZ_ROUND_TRIP(segment_shape_json, kytest::FuzzFormat::kJson, 400,
                   [] { return kytest::fuzzSeedFiles("segment_shape"); })
(const std::string& input, kytest::FuzzScratch&) {
    std::optional<rapidjson::Document> document = parsed(input);
    if (!document) return std::nullopt;
    // Reading yields a value of its own type and writing takes only that, so whatever the shape
    // does not keep from the document is missing from the result.
    const KYZUShape shape = readSegmentShape(*document);
    return written([&](KYJsonWriter& writer) { writeSegmentShape(shape, writer); });
}

KY_FUZZ_ROUND_TRIP(segment_path_json, kytest::FuzzFormat::kJson, 400,
                   [] { return kytest::fuzzSeedFiles("segment_path"); })
(const std::string& input, kytest::FuzzScratch&) {
    std::optional<rapidjson::Document> document = parsed(input);
    if (!document) return std::nullopt;
    const KYZUSegmentPath path = readSegmentPath(*document);
    return written([&](KYJsonWriter& writer) { writeSegmentPath(path, writer); });
}

// A stored thumbnail, from a stream that cannot tell its length.
KY_FUZZ_ROUND_TRIP(audio_thumbnail, kytest::FuzzFormat::kBinary, 800, [] {
    using KYVideoEngine::Audio::AudioThumbnail;
    // Never given a format or samples, so the seeds include a thumbnail with nothing in it.
    AudioThumbnail empty(512, nullptr);
    AudioThumbnail stereo(64, nullptr);
    KYVideoEngine::Audio::AudioBuffer<float> buffer(2, 700);
    for (int i = 0; i < 700; ++i) {
        // The channels differ on purpose in range: the first climbs from -0.5 to 0.48 every 50
        // samples, the second jumps between -0.3 on even samples and 0.9 on odd ones. Swapped or
        // merged channels would therefore show.
        buffer.writePointer(0)[i] = float(i % 50) / 50.0f - 0.5f;
        buffer.writePointer(1)[i] = i % 2 ? 0.9f : -0.3f;
    }
    // The format comes before the block and matches it: two channels, 700 samples. 700 is no
    // multiple of 64 (10 times 64 is 640, 60 over).
    stereo.setFormat(2, 44100.0, 700);
    stereo.appendBlock(0, buffer, 0, 700);
    return std::vector<std::string>{thumbnailForm(empty), thumbnailForm(stereo)};
})
(const std::string& input, kytest::FuzzScratch&) {
    // Made with 512 while the second seed comes from a thumbnail made with 64, so a record is also
    // read into one set up differently.
    KYVideoEngine::Audio::AudioThumbnail thumbnail(512, nullptr);
    kytest::TestInputStream stream(input);
    if (!thumbnail.readFrom(stream)) return std::nullopt;
    (void)thumbnail.isComplete();
    return thumbnailForm(thumbnail);
}
