#include "tests/fuzz/FuzzRoundTrip.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <functional>
#include <regex>
#include <string>

#include "Render/Core/JsonReader.h"

namespace kytest {

namespace {

// Where two written forms may differ, and why: a difference between the
// first and the second written value at a path is let pass when a known
// difference of the reader accepts it.
struct KnownDifference {
    const char* reader;  // "*": every reader
    const char* reason;
    // The place (a JSON pointer), the first written document, and the two
    // values there.
    std::function<bool(const std::string& path, const rapidjson::Value& firstRoot,
                       const rapidjson::Value& first, const rapidjson::Value& second)>
        accepts;
};

// The kind flag a variant of the flag reads back as from its text form.
int readBackKind(int flag) {
    if (flag == 8 || flag == 16 || flag == 32 || flag == 64) return 32;
    if (flag == 2 || flag == 4) return 2;
    return flag;
}

// Two variant texts of the same value whose kinds read back alike.
bool sameVariantButForItsKind(const std::string&, const rapidjson::Value&, const rapidjson::Value& first,
                              const rapidjson::Value& second) {
    if (!first.IsString() || !second.IsString()) return false;
    rapidjson::Document a;
    rapidjson::Document b;
    if (!KYVideoEngine::Core::parseJsonDocument(a, first.GetString(), first.GetStringLength()) ||
        !KYVideoEngine::Core::parseJsonDocument(b, second.GetString(), second.GetStringLength()))
        return false;
    auto kind = [](const rapidjson::Value& v) {
        return v.IsObject() && v.HasMember("type") && v["type"].IsInt() ? v["type"].GetInt() : -1;
    };
    if (kind(a) < 0 || readBackKind(kind(a)) != readBackKind(kind(b)) || !a.HasMember("value") ||
        !b.HasMember("value"))
        return false;
    // A double comes back at single precision.
    const rapidjson::Value& x = a["value"];
    const rapidjson::Value& y = b["value"];
    if (readBackKind(kind(a)) == 2 && x.IsNumber() && y.IsNumber())
        return KYVideoEngine::Core::toFloatClamped(x.GetDouble()) ==
               KYVideoEngine::Core::toFloatClamped(y.GetDouble());
    return KYVideoEngine::Core::compactJson(x) == KYVideoEngine::Core::compactJson(y);
}

// A placement value ("mat" i) of a track whose property has keyframes:
// what the last frame drawn applied of them. The keyframes, written
// unchanged, decide what is drawn.
bool keyframedPlacement(const std::string& path, const rapidjson::Value& root, const rapidjson::Value&,
                        const rapidjson::Value&) {
    static const std::regex mat("(.*/tracks/[0-9]+)/base/mat/([0-5])");
    std::smatch found;
    if (!std::regex_match(path, found, mat)) return false;
    // mat: x, y, scale x, scale y, rotation, opacity; keyframe slots:
    // opacity, position, scale, rotation.
    static const int kSlotOfMat[] = {1, 1, 2, 2, 3, 0};
    const std::string slot =
        found[1].str() + "/base/keyframe/" + std::to_string(kSlotOfMat[std::stoi(found[2].str())]);
    const rapidjson::Value* keyframes = rapidjson::Pointer(slot.c_str()).Get(root);
    return keyframes && keyframes->IsObject();
}

const KnownDifference kKnownDifferences[] = {
    {"*",
     "a variant's text form reads every integer kind back as a 64-bit int and a double as a float: a value "
     "the engine made itself (an effect's default attribute) is written once with the kind and precision it "
     "was made with",
     sameVariantButForItsKind},
    {"project_json (a frame drawn between)",
     "the placement of a keyframed property is the value the last frame drawn applied; the keyframes "
     "themselves are written unchanged and decide what every frame draws",
     keyframedPlacement},
};

std::string shortText(const rapidjson::Value& value) {
    std::string text = KYVideoEngine::Core::compactJson(value);
    if (text.size() > 160) text = text.substr(0, 160) + "...";
    return text;
}

bool knownDifference(const std::string& reader, const std::string& path, const rapidjson::Value& root,
                     const rapidjson::Value& first, const rapidjson::Value& second) {
    for (const KnownDifference& known : kKnownDifferences) {
        if ((std::string(known.reader) == "*" || reader == known.reader) &&
            known.accepts(path, root, first, second))
            return true;
    }
    return false;
}

// The path of the first place where the two values differ in a way no known
// difference of the reader accepts, with both values there; empty when there
// is none.
std::string firstDifference(const std::string& reader, const rapidjson::Value& root,
                            const rapidjson::Value& a, const rapidjson::Value& b, const std::string& path) {
    const std::string here = path + ": " + shortText(a) + " then " + shortText(b);
    if (a.IsArray() && b.IsArray() && a.Size() == b.Size()) {
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i) {
            std::string found = firstDifference(reader, root, a[i], b[i], path + "/" + std::to_string(i));
            if (!found.empty()) return found;
        }
        return {};
    }
    if (a.IsObject() && b.IsObject() && a.MemberCount() == b.MemberCount()) {
        for (auto ia = a.MemberBegin(), ib = b.MemberBegin(); ia != a.MemberEnd(); ++ia, ++ib) {
            const std::string name(ia->name.GetString(), ia->name.GetStringLength());
            if (!(ia->name == ib->name)) return path + "/" + name + ": the member is " + shortText(ib->name);
            std::string found = firstDifference(reader, root, ia->value, ib->value, path + "/" + name);
            if (!found.empty()) return found;
        }
        return {};
    }
    // Leaves, numbers by their written text: 25 and 25.0 differ.
    if (KYVideoEngine::Core::compactJson(a) == KYVideoEngine::Core::compactJson(b) ||
        knownDifference(reader, path, root, a, b))
        return {};
    return here;
}

// Empty when the forms are equal but for the known differences of the
// reader; otherwise what differs.
}  // namespace

std::string writtenFormsDiffer(const std::string& reader, FuzzFormat format, const std::string& first,
                               const std::string& second) {
    if (first == second) return {};
    if (format != FuzzFormat::kJson) {
        size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
        return "the written bytes differ from byte " + std::to_string(at) + " on (" +
               std::to_string(first.size()) + " then " + std::to_string(second.size()) + " bytes)";
    }
    rapidjson::Document a;
    rapidjson::Document b;
    if (!KYVideoEngine::Core::parseJsonDocument(a, first) ||
        !KYVideoEngine::Core::parseJsonDocument(b, second))
        return "a written form does not parse";
    return firstDifference(reader, a, a, b, "");
}

}  // namespace kytest
