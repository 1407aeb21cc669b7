// The effect entries of a layer's "effects" array as the render graph reads
// them, one loader per registered match name: the entry is parsed, loaded
// into the effect made by that name, cloned for another layer, and both are
// drawn at 32 by 32 over two frames. Besides the mutator's inputs, each
// effect's seeds carry the values templates get wrong most: numbers of
// 1e30, -1e30, 0 and NaN, arrays cut short, 600-byte texts, numbers
// written as texts and data of the wrong kind.
#include <rapidjson/document.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/FaceTouch.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffect.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/RegisteredEffects.h"

using namespace KYVideoEngine::Core;

namespace {

// JSON text has no NaN or infinities; a text member of exactly these
// spellings becomes that number after parsing, so the values reach the
// effects as a document built in memory would carry them.
void numbersFromTexts(rapidjson::Value& value) {
    if (value.IsObject()) {
        for (auto& member : value.GetObject()) numbersFromTexts(member.value);
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) numbersFromTexts(element);
    } else if (value.IsString()) {
        const std::string text(value.GetString(), value.GetStringLength());
        if (text == "NaN") value.SetDouble(std::numeric_limits<double>::quiet_NaN());
        if (text == "Infinity") value.SetDouble(std::numeric_limits<double>::infinity());
        if (text == "-Infinity") value.SetDouble(-std::numeric_limits<double>::infinity());
    }
}

using Edit = std::function<void(rapidjson::Value&, rapidjson::Document::AllocatorType&)>;

void everyValue(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator, const Edit& edit) {
    if (value.IsObject()) {
        for (auto& member : value.GetObject()) everyValue(member.value, allocator, edit);
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) everyValue(element, allocator, edit);
    }
    edit(value, allocator);
}

std::string edited(const std::string& entry, const Edit& edit) {
    rapidjson::Document document;
    parseJsonDocument(document, entry);
    everyValue(document, document.GetAllocator(), edit);
    return compactJson(document);
}

// The entry with its "data" replaced by a value of the wrong kind.
std::string withData(const std::string& entry, const char* data) {
    rapidjson::Document document;
    parseJsonDocument(document, entry);
    rapidjson::Document replacement;
    parseJsonDocument(replacement, data);
    document.RemoveMember("data");
    document.AddMember("data", rapidjson::Value(replacement, document.GetAllocator()),
                       document.GetAllocator());
    return compactJson(document);
}

Edit numbersAs(const char* text) {
    return [text](rapidjson::Value& v, rapidjson::Document::AllocatorType& allocator) {
        if (!v.IsNumber()) return;
        const std::string spelled(text);
        if (spelled == "NaN") {
            v.SetString("NaN", allocator);
        } else {
            v.SetDouble(std::stod(spelled));
        }
    };
}

std::vector<std::string> seedsOf(const std::string& entry) {
    std::vector<std::string> seeds{entry};
    for (const char* number : {"1e30", "-1e30", "0", "-1", "NaN"})
        seeds.push_back(edited(entry, numbersAs(number)));
    // Arrays cut to half their length, and to none.
    for (const bool empty : {false, true}) {
        seeds.push_back(edited(entry, [empty](rapidjson::Value& v, rapidjson::Document::AllocatorType&) {
            if (!v.IsArray()) return;
            const rapidjson::SizeType keep = empty ? 0 : v.Size() / 2;
            while (v.Size() > keep) v.PopBack();
        }));
    }
    // Numbers written as texts.
    seeds.push_back(edited(entry, [](rapidjson::Value& v, rapidjson::Document::AllocatorType& allocator) {
        if (!v.IsNumber()) return;
        const std::string text = std::to_string(v.GetDouble());
        v.SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    }));
    // Every text 600 bytes long, the match name of a definition included.
    seeds.push_back(edited(entry, [](rapidjson::Value& v, rapidjson::Document::AllocatorType& allocator) {
        if (!v.IsString()) return;
        const std::string text(600, 'a');
        v.SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    }));
    for (const char* data : {"null", "true", "\"data\"", "{}", "[]", "[[1,2],[3]]", "1e30"})
        seeds.push_back(withData(entry, data));
    return seeds;
}

// Linear work, not a hang, that would only slow the harness down: frames
// of these are loaded and updated, not drawn. Effects that grow the layer
// by what their data asks (a blur's length, a warp's corners) can make it
// thousands of pixels a side, each pixel up to a thousand samples; the face
// beauty unrolls its blur kernel into the program, and the software
// rasteriser compiles the widest kernels for a minute or more.
constexpr int kLargestDrawnSide = 256;
constexpr int kMostFaceTouchSamples = 121;

bool worthDrawing(RenderEffect& effect, int64_t frame) {
    LayerBounds bounds;
    bounds.init(Vec2i(32, 32));
    effect.expandBounds(bounds, frame);
    if (bounds.mSize.x() > kLargestDrawnSide || bounds.mSize.y() > kLargestDrawnSide) return false;
    auto* touch = dynamic_cast<FaceTouch*>(&effect);
    if (!touch) return true;
    touch->update(TimeUnit(frame, 25.0));
    return FaceTouch::sampleCount(touch->programKey().kernelWidth) <= kMostFaceTouchSamples;
}

void runEntry(const char* matchName, const std::string& input) {
    rapidjson::Document document;
    if (!parseJsonDocument(document, input) || !document.IsObject()) return;
    numbersFromTexts(document);
    kytest::EffectFixture fixture(32, 32);
    const kytest::RgbaImage picture = kytest::solidPicture(32, 32, {200, 100, 50, 160});
    const kytest::RegisteredEffectLayers layers = kytest::addRegisteredEffectLayers(fixture, picture);
    std::unique_ptr<RenderEffect> effect(RenderEffect::create(matchName, layers.owner));
    if (!effect) return;
    effect->load(document, &fixture.config());
    std::unique_ptr<RenderEffect> copy(effect->clone(layers.other));
    if (!kytest::GLTestEnvironment::context()) return;
    const GLTexture texture = fixture.texture(picture);
    for (const int64_t frame : {int64_t{0}, int64_t{30}}) {
        if (worthDrawing(*effect, frame)) fixture.render(*effect, texture, frame);
        if (copy && worthDrawing(*copy, frame)) fixture.render(*copy, texture, frame);
    }
}

std::string loaderName(const char* matchName) {
    std::string name = "registered_";
    for (const char* c = matchName; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Inputs per effect in a default run, seeds included: each draws two
// effects twice, a few milliseconds apiece once their programs are built.
constexpr int kInputsPerEffect = 200;

[[maybe_unused]] const bool kRegistered = [] {
    for (const kytest::RegisteredEffect& registered : kytest::registeredEffects()) {
        const char* matchName = registered.matchName;
        const std::string entry = registered.entry;
        kytest::registerFuzzLoader(
            {loaderName(matchName), kytest::FuzzFormat::kJson, kInputsPerEffect,
             [entry] { return seedsOf(entry); },
             [matchName](const std::string& input, kytest::FuzzScratch&) { runEntry(matchName, input); }});
    }
    return true;
}();

}  // namespace
