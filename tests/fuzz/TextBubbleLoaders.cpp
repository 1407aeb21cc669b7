// A text track's readers of outside input: a bubble package's template (its
// config.json and the text asset it names) and the stored bubble and text
// animations of a project.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/KYTextBubbleManager.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TextPackageFolders.h"

using namespace KYEdit;

namespace {

// Two frames of the track, a bubble change between them, and its JSON.
void exercise(KYZUEditManager& project, KYZUTextTrack* track) {
    // The track joins a new group, at its own start time, before the first draw.
    KYZUTrackGroup* group = project.addGroupAtIndex(0);
    group->addTrackById(track->uuid(), track->startTime());
    // In the stored seed the animations start at 0.5 and 1.0 and each has a dur of 1.5, so by
    // those values 0.0 falls before both and 1.5 inside both.
    for (double t : {0.0, 1.5}) {
        project.setCurrentTime(t);
        project.draw();
    }
    (void)track->width();
    // The written text is dropped; what counts is that toJson runs over whatever state the input
    // left in the bubble manager.
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    dynamic_cast<KYTextTrackImpl*>(track)->bubbleManager()->toJson(writer);
}

// Package folders that the stored-project seeds name; they stay for the run.
const kytest::TempDir& seedPackages() {
    // Built on the first call and destroyed at process exit, so the folder paths written into a
    // seed outlast the loader call that made them.
    static const kytest::TempDir dir;
    return dir;
}

// Builds a stored text track from a type 7 bubble pack and two animations with type 8 packs. The
// two animations overlap in time and share the uuid "effect_a".
std::string storedTrack() {
    const kytest::TempDir& dir = seedPackages();
    const std::string bubble = kytest::textBubblePackage(dir, "cloud");
    const std::string rise = kytest::textAnimationPackage(dir, "rise");
    const std::string fall = kytest::textAnimationPackage(dir, "fall", 20);
    // The path goes between the quotes without escaping, so it must hold no quote or backslash, or
    // the seed stops being JSON.
    auto pack = [](int type, const std::string& path) {
        return R"({"type":)" + std::to_string(type) + R"(,"w":400,"h":200,"path":")" + path +
               R"(","ext":{}})";
    };
    auto animation = [&](const std::string& path, double start, int extend) {
        return R"({"base":{"uuid":"effect_a","type":3,"start":)" + std::to_string(start) +
               R"(,"dur":1.5,"fo_type":1,"ext_type":)" + std::to_string(extend) +
               R"(,"speed":1},"t_anim":{"pack":)" + pack(8, path) + "}}";
    };
    return R"({"bubble":)" + pack(7, bubble) + R"(,"t_anims":[)" + animation(rise, 0.5, 2) + "," +
           animation(fall, 1.0, 0) + "]}";
}

}  // namespace

KY_FUZZ_LOADER(text_bubble_template, kytest::FuzzFormat::kJson, 300, [] {
    return std::vector<std::string>{kytest::textBubbleConfig("seed"),
                                    kytest::textBubbleConfig("seed", false)};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    if (!kytest::GLTestEnvironment::context()) return;
    // The folder keeps the seed's text asset: the mutated template names it.
    const std::string folder = kytest::textBubblePackage(scratch.dir(), "bubble");
    // Written after the package folder is made, so that the input is the config.json that
    // setBubble finds. The name before the slash has to stay the one given to textBubblePackage
    // above.
    scratch.write("bubble/config.json", input);
    kytest::EditTestProject project(64, 36);
    KYZUTextTrack* track = project.manager().createTextTrack(3.0, nullptr);
    if (!track) return;
    track->setContent("Fuzz");
    track->setBubble(KYZUResource(KYZUResourceTypeTextBubble, folder), nullptr);
    exercise(project.manager(), track);
}

KY_FUZZ_LOADER(text_bubble_json, kytest::FuzzFormat::kJson, 400,
               [] { return std::vector<std::string>{storedTrack()}; })
(const std::string& input, kytest::FuzzScratch&) {
    if (!kytest::GLTestEnvironment::context()) return;
    rapidjson::Document document;
    // Input that is not JSON ends here, before a project is built. What passes may still have an
    // unexpected shape, such as a bare number or an object without the expected members.
    if (!KYVideoEngine::Core::parseJsonDocument(document, input)) return;
    kytest::EditTestProject project(64, 36);
    KYZUTextTrack* track = project.manager().createTextTrack(3.0, nullptr);
    if (!track) return;
    track->setContent("Fuzz");
    // The document goes straight to the bubble manager, so its root is the object with "bubble"
    // and "t_anims", not a whole project.
    dynamic_cast<KYTextTrackImpl*>(track)->bubbleManager()->fromJson(document);
    exercise(project.manager(), track);
}
