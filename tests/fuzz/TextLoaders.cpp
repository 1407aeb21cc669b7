// Text documents as the engine reads them: text-property JSON rendered to
// an image, text-source documents and text-animation presets through a text
// source provider, and the "power_text" records of replace configurations
// as change sets applied to a provider.
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/GLTexture.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextChangeSet.h"
#include "Render/text/TextImage.h"
#include "Render/text/TextSourceProvider.h"
#include "Render/text/animation/TextAnimatorGroup.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

// An absolute system path, not a fixture of the tests.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A few frames of the provider, as a text source draws them.
void play(TextSourceProvider& provider) {
    // Without a GL context only the upload is left out; update and textBounds still run, so these
    // loaders do useful work on a machine with no GL.
    const bool gl = kytest::GLTestEnvironment::context() != nullptr;
    // The frames cover a start, a single step and two jumps. The time passed is the frame over
    // ten: 0.0, 0.1, 0.6 and 4.0. Frame 6 is the one that passes false as the last argument.
    for (const int64_t frame : {int64_t{0}, int64_t{1}, int64_t{6}, int64_t{40}}) {
        provider.update(frame, static_cast<double>(frame) / 10.0, frame != 6);
        if (gl) {
            GLTexture texture;
            provider.uploadTexture(nullptr, texture);
        }
        (void)provider.textBounds();
    }
}

std::unique_ptr<TextBuilder> sansBuilder() {
    auto builder = std::make_unique<TextBuilder>("Some text\nto animate", 1);
    builder->setFont(kSans, "", "");
    builder->setFontSize(24.0f);
    return builder;
}

}  // namespace

KY_FUZZ_LOADER(text_property, kytest::FuzzFormat::kJson, 300,
               [] { return kytest::fuzzSeedFiles("text_property"); })
(const std::string& input, kytest::FuzzScratch&) {
    // Both renders take the raw input ahead of the parse check below, so renderImage also meets
    // text that is not JSON.
    Vec2 origin;
    (void)TextBuilder::renderImage(input, "", &origin, 1);
    (void)TextBuilder::renderImage(input, kSans, &origin, 0);
    rapidjson::Document document;
    if (!parseJsonDocument(document, input)) return;
    TextBuilder builder("", 1);
    builder.loadProperties(document);
    // Copied after loading, so the copy takes over whatever the document set. Both objects are
    // destroyed at the end of the scope, the copy first.
    const TextBuilder copy(builder);
    (void)copy.fontSize();
}

KY_FUZZ_LOADER(text_source, kytest::FuzzFormat::kJson, 200,
               [] { return kytest::fuzzSeedFiles("text_source"); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    const std::string path = scratch.write("text.json", input);
    // The same file is read twice, each time into a new provider, so nothing from the animated
    // pass carries over to the other.
    for (const int animate : {1, 0}) {
        const std::unique_ptr<TextSourceProvider> provider(
            TextSourceProvider::createFromFile(path, nullptr, animate));
        play(*provider);
    }
}

KY_FUZZ_LOADER(text_animation, kytest::FuzzFormat::kJson, 200,
               [] { return kytest::fuzzSeedFiles("text_animation"); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    TextAnimatorGroup group(scratch.write("preset.json", input));
    if (!group.isValid()) return;
    // Copied before setLoop, so the provider gets the preset twice: once with the loop setting it
    // was loaded with and once looping.
    TextAnimatorGroup copy(group);
    copy.setLoop(true);
    const auto builder = sansBuilder();
    // Declared after the groups and the builder, whose addresses it is given, so it is destroyed
    // before them. Keep this order when adding locals.
    const std::unique_ptr<TextSourceProvider> provider(
        TextSourceProvider::createFromBuilder(builder.get(), nullptr, true));
    provider->setAnimatorGroups({&group, &copy});
    play(*provider);
}

KY_FUZZ_LOADER(text_changes, kytest::FuzzFormat::kJson, 200,
               [] { return kytest::fuzzSeedFiles("text_changes"); })
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document document;
    if (!parseJsonDocument(document, input)) return;
    TextChangeSet changes;
    applyPowerTextMembers(document, changes);
    const auto builder = sansBuilder();
    const std::unique_ptr<TextSourceProvider> provider(
        TextSourceProvider::createFromBuilder(builder.get(), nullptr, true));
    // Playing first means the changes reach a provider that has already produced frames. The
    // second play then goes back from frame 40 to frame 0 with the changes applied.
    play(*provider);
    provider->applyChanges(&changes);
    play(*provider);
}
