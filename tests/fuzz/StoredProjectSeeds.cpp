/*
 * Builds one project through the edit engine, writes it as JSON, and hands out the whole text or
 * selected pieces of it as fuzz seeds. The first call of storedProjectJson runs buildProject,
 * which fills six track groups and passes the engine's JSON through deterministic to remove what
 * varies between runs. The piece getters parse that cached text again and copy fragments out. The
 * build, the tokenising and resolvePackages share one SeedPackages instance, because the folder
 * paths written into the project must be the ones later swapped for tokens and back.
 */
#include "tests/fuzz/StoredProjectSeeds.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/support/AnimationPackages.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/PlayerTemplates.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextPackageFolders.h"

using namespace KYEdit;

namespace kytest {

namespace {

// Used both for the project's canvas and for the size of the transition package, so the two stay
// equal when this changes.
constexpr int kWidth = 64;
constexpr int kHeight = 36;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string fixture(const char* name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// The packages the project names, in a folder that lasts the run.
struct SeedPackages {
    // The packages written to dir need folder names of their own ("cross", "sticker", "anim" and
    // so on), since they sit side by side in it. The filter comes from effects, which has its own
    // folder; that is why packageFolders lists two tokens.
    SeedPackages() {
        TransitionPackage cross;
        cross.width = kWidth;
        cross.height = kHeight;
        cross.frames = 10;
        transition = KYZUResource(KYZUResourceTypeTransition, writePackage(dir, "cross", cross));
        // The key "fill" is what the layer's "source" below refers to, so both must change
        // together. The 16 by 12 size and the layer's end at 25 likewise repeat the numbers passed
        // to oneCompTemplate.
        const std::string fill = R"({"type": 4, "key": "fill", "name": "#FF20C040", "size": [16, 12]})";
        sticker = KYZUResource(
            KYZUResourceTypeSticker,
            packageFolder(
                dir, "sticker",
                oneCompTemplate(1, 16, 12, 25,
                                R"({"type": 1, "uuid": "fill", "source": "fill", "range": [0, 0, 25]})", fill,
                                R"(, "mod_type": 66)")));
        filter = KYZUResource(KYZUResourceTypeFilter, effects.filter());
        MotionPackage motion;
        motion.overlayColour = "#FF0000FF";
        animation =
            KYZUResource(KYZUResourceTypeAnimation, motionPackage(dir, "anim", kAnimationModType, motion));
        videoEffect = KYZUResource(KYZUResourceTypeVideoEffect,
                                   motionPackage(dir, "veff", kVideoEffectModType, motion));
        TrackAnimationPackage swing;
        // The same 25 is passed to linearSamples on the next line; change them together.
        swing.frames = 25;
        swing.samples = linearSamples(25, 1.0f, 0.5f, 0.0f, 30.0f);
        trackAnimation = KYZUResource(KYZUResourceTypeTrackAnimation, writePackage(dir, "swing", swing));
        textAnimation = KYZUResource(KYZUResourceTypeTextAnimation, textAnimationPackage(dir, "rise"));
        bubble = KYZUResource(KYZUResourceTypeTextBubble, textBubblePackage(dir, "cloud"));
        style = KYZUResource(
            KYZUResourceTypeTextStyle,
            packageFolder(dir, "style",
                          R"({"mod_type":7,"style":{"fill":"#FF0000","stroke":"#0000FF","width":2}})"));
    }

    // The folders are declared ahead of the resources, so they exist before the constructor body
    // writes into them and are destroyed after the resources.
    TempDir dir;
    EffectPackages effects;
    KYZUResource transition, sticker, filter, animation, videoEffect, trackAnimation, textAnimation, bubble,
        style;
};

const SeedPackages& seedPackages() {
    // Made on the first call and kept until the program exits. A second instance would have other
    // temporary folders, and deterministic would then no longer find the paths that the project
    // holds.
    static const SeedPackages packages;
    return packages;
}

KYZUResource media(const char* name) {
    return KYZUResource(KYZUResourceTypeMediaFile, fixture(name));
}

// The type of the variant goes with the first argument: a float for 0 and 3, a KYZUVec2 for 1. The
// path keyframe takes a curve where the others take an interpolator; here it is the straight line
// from (0, 0) to (1, 1).
void addKeyframes(KYZURenderTrack* track) {
    const auto eased = static_cast<KYZUProgressInterpolatorType>(1);
    track->addKeyframe(0, 0, KYZUVariant(0.5f), eased);
    track->addKeyframe(0, 150, KYZUVariant(1.0f), eased);
    track->addKeyframe(1, 0, KYZUVariant(KYZUVec2{10.0f, 12.0f}), eased);
    KYZUSegmentPath path;
    path.moveTo(0.0f, 0.0f);
    path.lineTo(1.0f, 1.0f);
    track->addPathKeyframe(1, 100, KYZUVariant(KYZUVec2{40.0f, 20.0f}), path);
    track->addKeyframe(3, 50, KYZUVariant(45.0f), eased);
}

// A clip at another speed with an offset, every effect list, keyframes, a
// crop, a mask and a transition to the next clip.
void addClips(KYZUEditManager& m, KYZUTrackGroup* group, const SeedPackages& p) {
    KYZUMediaTrack* clip = m.createMediaTrack(media("fuzz_clip.mp4"), 0.4, nullptr);
    KYZUMediaTrack* next = m.createMediaTrack(media("fuzz_clip.mp4"), 0.3, nullptr);
    // A failed ASSERT returns from this helper alone, which is why the helpers are void.
    // buildProject still goes on to the next one, so the test is marked as failed while a partly
    // filled project gets written.
    ASSERT_TRUE(clip && next);
    group->addTrack(clip, 0.0);
    // Placed at 0.4, the length the first clip was created with, so that the two adjoin for the
    // transition set below.
    group->addTrack(next, 0.4);
    clip->setSpeed(0.728);
    clip->setSourceStart(1.2);
    clip->setOffset(0.1);
    clip->addGenericEffect(0, 0.4, -1, nullptr);
    clip->addGenericEffect(2, 0.4, -1, nullptr);
    clip->addFilterEffect(p.filter, 0.4, -1, nullptr);
    clip->addVideoEffect(p.videoEffect, 0.4, -1, nullptr);
    clip->addAnimationEffect(p.animation, 0.3, -1, nullptr);
    clip->addTrackAnimationEffect(p.trackAnimation, 0.3, -1, nullptr);
    addKeyframes(clip);
    clip->setCrop(24, 16, KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, -4.0f, 2.0f});
    KYZUShape outline;
    outline.roundRect(2.0f, 2.0f, 20.0f, 12.0f, 3.0f);
    clip->setMaskShape(outline);
    clip->setMaskInverse(true);
    clip->setMaskAffine(KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, 1.0f, -1.0f});
    clip->setTransition(p.transition, 0.1, nullptr);
    next->setSpeed(2.0);
    next->setFreezeTime(0.05);
    next->setPlayBackward(true);
}

// A still on a speed curve and a texture, both placed and turned.
void addStills(KYZUEditManager& m, KYZUTrackGroup* group) {
    KYZUMediaTrack* still = m.createMediaTrack(media("fuzz_picture.png"), 1.0, nullptr);
    ASSERT_NE(still, nullptr);
    KYZUSegmentPath curve;
    // The curve runs from 0.5 at x = 0 to 2.0 at x = 1. Its control points have the heights of the
    // nearer end points, so it is level at both ends and climbs in between.
    curve.moveTo(0.0f, 0.5f);
    curve.bezierTo(0.3f, 0.5f, 0.7f, 2.0f, 1.0f, 2.0f);
    still->setSpeedCurve(curve, 0.5);
    still->setPosition(20.0f, 10.0f);
    still->setScale(0.5f, 0.75f);
    still->setRotation(30.0f);
    still->setOpacity(0.8f);
    group->addTrack(still, 0.0);
    KYZUMediaTrack* texture = m.createMediaTrack(KYZUResource(1u, 16, 8, true), 0.5, nullptr);
    ASSERT_NE(texture, nullptr);
    texture->setHorizontalFlip(true);
    group->addTrack(texture, 1.0);
}

// Two children, one showing the other; the project shows the first. In the
// seed's text (deterministic) the first is stored, and numbered, before
// the child it shows.
void addChildren(KYZUEditManager& m, KYZUTrackGroup* group) {
    KYZUComposite* shown = m.createComposite(25, nullptr);
    KYZUComposite* showing = m.createComposite(32, 16, 25, nullptr);
    ASSERT_TRUE(shown && showing);
    KYZUMediaTrack* picture = shown->createMediaTrack(media("fuzz_picture.png"), 1.0, nullptr);
    KYZUMediaTrack* shows = showing->createMediaTrack(KYZUResource(shown), 1.0, nullptr);
    ASSERT_TRUE(picture && shows);
    shown->addGroupAtIndex(0)->addTrack(picture, 0.0);
    showing->addGroupAtIndex(0)->addTrack(shows, 0.0);
    // The nesting is two deep: this track shows showing, whose track shows shown, whose track
    // holds the picture. Both children have their tracks before the root track is made.
    KYZUMediaTrack* root = m.createMediaTrack(KYZUResource(showing), 1.0, nullptr);
    ASSERT_NE(root, nullptr);
    group->addTrack(root, 0.0);
}

// Uses groups 3, 4 and 5, so the vector must hold at least six entries.
void addOthers(KYZUEditManager& m, const std::vector<KYZUTrackGroup*>& groups, const SeedPackages& p) {
    KYZUStickerTrack* sticker = m.createStickerTrack(p.sticker, 1.0, nullptr);
    ASSERT_NE(sticker, nullptr);
    sticker->setPosition(40.0f, 20.0f);
    sticker->addTrackAnimationEffect(p.trackAnimation, 0.5, -1, nullptr);
    groups[3]->addTrack(sticker, 0.0);
    KYZUTextTrack* text = m.createTextTrack(1.0, nullptr);
    ASSERT_NE(text, nullptr);
    // The escaped bytes lie outside ASCII, which gives the text readers multi-byte characters to
    // work on.
    text->setContent("Seed \xE6\x96\x87\xE5\xAD\x97");
    text->setFontSize(14.0f);
    text->setStrokeWidth(1.5f);
    text->setTracking(20);
    text->setTextStyle(p.style, nullptr);
    text->addTextAnimation(p.textAnimation, 0.5, -1, nullptr);
    text->setBubble(p.bubble, nullptr);
    groups[4]->addTrack(text, 0.0);
    KYZUAudioTrack* sound =
        m.createAudioTrack(KYZUResource(KYZUResourceTypeAudioFile, fixture("fuzz_tone.wav")), 0.3, nullptr);
    ASSERT_NE(sound, nullptr);
    sound->setSpeed(1.5f);
    sound->setVolume(0.5f);
    sound->setFadeIn(0.05);
    groups[5]->addTrack(sound, 0.1);
}

// The folders of the packages, each named in the seeds by a token.
std::vector<std::pair<std::string, std::string>> packageFolders() {
    const SeedPackages& p = seedPackages();
    // Token first, folder second: deterministic replaces the second by the first, resolvePackages
    // the first by the second.
    return {{"@packages@/", p.dir.file("")}, {"@effects@/", p.effects.dir().file("")}};
}

// Returns a reference to a static because std::sregex_iterator keeps a pointer to its regex, so
// the object must outlive the loop in deterministic. It also saves compiling the pattern for each
// sort key.
const std::regex& madeId() {
    // What generateUniqueId makes: random letters, the time and a count.
    static const std::regex id("[A-Za-z0-9]{15}-[0-9]+-[0-9]+");
    return id;
}

// Sorts the elements of the array by their text with every made id left
// out: the order the engine wrote them in follows the random ids.
void sortByContent(rapidjson::Value& array, rapidjson::Document::AllocatorType& allocator) {
    if (!array.IsArray()) return;
    auto key = [](const rapidjson::Value& v) {
        return std::regex_replace(KYVideoEngine::Core::compactJson(v), madeId(), "ID");
    };
    std::vector<std::pair<std::string, rapidjson::Value>> elements;
    // std::move is just a cast here, so key still reads the whole element before the pair's
    // constructor empties it. The array then holds nulls until it is cleared and refilled.
    for (auto& element : array.GetArray()) elements.emplace_back(key(element), std::move(element));
    // Compares the keys alone, as rapidjson values have no ordering. Elements whose texts differ
    // in nothing but ids have equal keys and keep the engine's order.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    array.Clear();
    for (auto& entry : elements) array.PushBack(std::move(entry.second), allocator);
}

// The project text as the same bytes on every run: the children and the
// tracks in an order of their own, the folders of the packages as tokens
// that resolvePackages turns back, and every id the engine made a stable
// one, numbered in order of appearance.
std::string deterministic(const std::string& json) {
    rapidjson::Document project;
    // Text that does not parse to an object comes back unchanged, with its folders and ids as they
    // were.
    if (!KYVideoEngine::Core::parseJsonDocument(project, json) || !project.IsObject()) return json;
    if (project.HasMember("composite")) {
        // The tracks inside a child are sorted before the children themselves, because a child's
        // sort key includes the text of its tracks. The other way round, the random order of the
        // tracks would leak into the order of the children.
        for (auto& child : project["composite"].GetArray()) {
            if (child.IsObject() && child.HasMember("tracks"))
                sortByContent(child["tracks"], project.GetAllocator());
        }
        sortByContent(project["composite"], project.GetAllocator());
    }
    if (project.HasMember("base") && project["base"].HasMember("tracks"))
        sortByContent(project["base"]["tracks"], project.GetAllocator());
    // Written out after the sorting, since the ids are numbered by where they appear in this text.
    std::string text = KYVideoEngine::Core::compactJson(project);
    for (const auto& [token, folder] : packageFolders()) {
        // The search resumes after the inserted token, so replaced text is not scanned again.
        for (size_t at = text.find(folder); at != std::string::npos;
             at = text.find(folder, at + token.size())) {
            text.replace(at, folder.size(), token);
        }
    }
    std::map<std::string, std::string> ids;
    std::string out;
    size_t last = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), madeId());
         match != std::sregex_iterator(); ++match) {
        // An id seen before finds its existing entry and gets the same stable name, so references
        // between objects still match. A new one is inserted before the size is read: the first
        // becomes id00001, the second id00002.
        auto [entry, fresh] = ids.emplace(match->str(), std::string());
        if (fresh) {
            char stable[32];
            std::snprintf(stable, sizeof stable, "id%05zu", ids.size());
            entry->second = stable;
        }
        // Copies the stretch between the previous match and this one. The result goes to a
        // separate string because the iterator still points into text, which must not change
        // during the loop.
        out.append(text, last, static_cast<size_t>(match->position()) - last);
        out += entry->second;
        last = static_cast<size_t>(match->position() + match->length());
    }
    // Adds what follows the last id, or the whole text if there was none.
    out.append(text, last, std::string::npos);
    return out;
}

std::string buildProject() {
    const SeedPackages& p = seedPackages();
    KYZUOptions options(kWidth, kHeight, 25);
    options.setDefaultFontFile(kFont);
    KYZUEditManager m(options, false, 0, -1);
    m.setDuration(2.0);
    std::vector<KYZUTrackGroup*> groups;
    // The groups are made in index order before a track is added; the helpers below rely on
    // positions 0 to 5.
    for (int g = 0; g < 6; ++g) groups.push_back(m.addGroupAtIndex(g));
    addClips(m, groups[0], p);
    addStills(m, groups[1]);
    addChildren(m, groups[2]);
    addOthers(m, groups, p);
    return deterministic(m.internal()->projectJson());
}

// The members of every element of the arrays "/composite/*/tracks" and
// "/base/tracks" of the project.
template <class Visit>
void forEachTrack(Visit visit) {
    // Parsed anew on each call and gone when it returns, so a visitor must copy what it wants to
    // keep, as the callers do by writing text. Tracks of the child composites come first, then
    // those of the base. An element may be something other than an object; checking that is up to
    // the visitor.
    rapidjson::Document project;
    if (!KYVideoEngine::Core::parseJsonDocument(project, storedProjectJson()) || !project.IsObject()) return;
    auto visitTracks = [&](const rapidjson::Value& composite) {
        if (!composite.IsObject() || !composite.HasMember("tracks") || !composite["tracks"].IsArray()) return;
        for (const auto& track : composite["tracks"].GetArray()) visit(track);
    };
    if (project.HasMember("composite") && project["composite"].IsArray()) {
        for (const auto& child : project["composite"].GetArray()) visitTracks(child);
    }
    if (project.HasMember("base")) visitTracks(project["base"]);
}

// Depth first: a resource is added before the search goes on inside it, so one nested in another
// also gets an entry of its own after it. Repeats are kept, and a "pack" that is not an object is
// not added, though its contents are still searched.
void collectResources(const rapidjson::Value& value, std::vector<std::string>& out) {
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            const bool resource =
                member.value.IsObject() && (KYVideoEngine::Core::jsonNameIs(member.name, "pack") ||
                                            KYVideoEngine::Core::jsonNameIs(member.name, "style_p"));
            if (resource) out.push_back(KYVideoEngine::Core::compactJson(member.value));
            collectResources(member.value, out);
        }
    } else if (value.IsArray()) {
        for (const auto& element : value.GetArray()) collectResources(element, out);
    }
}

}  // namespace

// The reverse of the folder step in deterministic. Input without a token comes back unchanged, but
// the call still creates the packages if nothing has done so yet.
std::string resolvePackages(const std::string& input) {
    std::string text = input;
    for (const auto& [token, folder] : packageFolders()) {
        for (size_t at = text.find(token); at != std::string::npos;
             at = text.find(token, at + folder.size())) {
            text.replace(at, token.size(), folder);
        }
    }
    return text;
}

const std::string& storedProjectJson() {
    // The build must not reach back into this function, for instance through forEachTrack, because
    // the static is still being initialised then. deterministic therefore works on the text it is
    // handed.
    static const std::string json = buildProject();
    return json;
}

std::vector<std::string> storedTrackObjects(int type) {
    std::vector<std::string> out;
    forEachTrack([&](const rapidjson::Value& track) {
        // A track without a "type" keeps -1 and so matches none of the kinds 0 to 3.
        int32_t stored = -1;
        if (track.IsObject() && track.HasMember("type"))
            KYVideoEngine::Core::readJsonInt(track["type"], stored);
        if (stored == type) out.push_back(KYVideoEngine::Core::compactJson(track));
    });
    return out;
}

std::vector<std::string> storedEffectLists() {
    std::vector<std::string> out;
    forEachTrack([&](const rapidjson::Value& track) {
        // This "base" is a member of the track, not the project's "base" composite.
        if (!track.IsObject() || !track.HasMember("base") || !track["base"].IsObject()) return;
        rapidjson::Document lists(rapidjson::kObjectType);
        for (const auto& member : track["base"].GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            // Requires something before the suffix: "g_eff" has five characters and its last four
            // match, while a bare "_eff" is left out.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, "_eff") == 0) {
                // Name and value are deep copies made with the allocator of lists, because the
                // visited track is const and belongs to another document.
                lists.AddMember(rapidjson::Value(member.name, lists.GetAllocator()),
                                rapidjson::Value(member.value, lists.GetAllocator()), lists.GetAllocator());
            }
        }
        if (lists.MemberCount() > 0) out.push_back(KYVideoEngine::Core::compactJson(lists));
    });
    return out;
}

std::vector<std::string> storedResourceObjects() {
    std::vector<std::string> out;
    rapidjson::Document project;
    // Starts at the root instead of going through forEachTrack, so resources outside the track
    // arrays are found too.
    if (KYVideoEngine::Core::parseJsonDocument(project, storedProjectJson())) collectResources(project, out);
    return out;
}

}  // namespace kytest
