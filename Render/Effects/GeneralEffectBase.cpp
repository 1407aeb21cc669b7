/*
 * Reads an effect's generic parameter list from JSON and hands out each parameter's value per
 * frame. load takes the definition, with the list inline or in a data file, and loadParameters
 * turns each well-formed entry into an EffectParameter. Derived code finds a parameter by index or
 * name and passes it to the update functions, which write the frame's value and report whether it
 * changed. Two further lookups turn a stored name or index into an active layer of the owner's
 * composition.
 */
#include "Render/Effects/GeneralEffectBase.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/Color.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// The value must be a JSON object, which the callers check first, as FindMember may not be used on
// anything else. The pointer is good while the document lives.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The first count elements of an array, all numbers within the float range.
bool readFloats(const rapidjson::Value& value, size_t count, ParameterValue& out) {
    // Longer arrays are accepted and their surplus ignored: [10, 20, 30] read with a count of 2
    // gives 10 and 20.
    if (!value.IsArray() || value.Size() < count) return false;
    // Bounds count to 4, the largest that readValue asks for.
    float numbers[4] = {};
    for (size_t i = 0; i < count; ++i) {
        if (!readJsonFloat(value[static_cast<rapidjson::SizeType>(i)], numbers[i])) return false;
    }
    // Written once all the numbers are read, so a failure leaves out as it was.
    out.setFloats(numbers, count);
    return true;
}

// One value in the shape of the type; false when it has another shape.
bool readValue(const rapidjson::Value& value, int32_t type, ParameterValue& out) {
    // The type number fixes the JSON shape: three numbers for 1 and 2, two for 3 and 4, one for 5,
    // four for 6, a string for 9 and an integer for 10.
    switch (type) {
        case 1:
        case 2:
            return readFloats(value, 3, out);
        case 3:
        case 4:
            return readFloats(value, 2, out);
        case 5: {
            float number = 0.0f;
            if (!readJsonFloat(value, number)) return false;
            out.setFloats(&number, 1);
            return true;
        }
        case 6:
            return readFloats(value, 4, out);
        case 9:
            if (!value.IsString()) return false;
            out.setText(value.GetString(), value.GetStringLength());
            return true;
        case 10:
            // The low 32 bits of any 64-bit integer.
            if (value.IsInt64()) {
                // 4294967295 becomes -1 this way instead of being refused.
                out.setInt(static_cast<int32_t>(static_cast<uint32_t>(value.GetInt64())));
            } else if (value.IsUint64()) {
                // Reached by values above the signed 64-bit range, as smaller ones already match
                // IsInt64.
                out.setInt(static_cast<int32_t>(static_cast<uint32_t>(value.GetUint64())));
            } else {
                return false;
            }
            return true;
        default:
            // Kinds the engine does not read stay all zero.
            return true;
    }
}

// A parameter object into out; false when any member has the wrong form.
bool readParameter(const rapidjson::Value& object, EffectParameter& out) {
    // A failure further down can leave out partly filled, so the caller has to throw it away, as
    // loadParameters does.
    if (!object.IsObject()) return false;
    if (const auto* name = member(object, "name")) {
        if (!name->IsString()) return false;
        out.mName.assign(name->GetString(), name->GetStringLength());
    }
    const auto* type = member(object, "type");
    const auto* index = member(object, "param_index");
    // These two are required; name, start_frame and frames may be missing, but must have the right
    // form when present.
    if (!type || !type->IsInt() || !index || !index->IsInt()) return false;
    out.mType = type->GetInt();
    out.mParamIndex = index->GetInt();
    if (const auto* start = member(object, "start_frame")) {
        if (!start->IsUint()) return false;
        out.mStartFrame = start->GetUint();
    }
    int32_t frames = 0;
    if (const auto* count = member(object, "frames")) {
        if (!count->IsInt()) return false;
        frames = count->GetInt();
    }
    const auto* value = member(object, "value");
    // A parameter without values is still accepted. The update functions then find it and write
    // their default instead of leaving the output alone.
    if (!value || frames <= 0) return true;
    // With one frame the value stands by itself: [1, 2] of type 3 is one pair of numbers, not a
    // list of two values.
    if (frames == 1) {
        out.mValues.emplace_back();
        return readValue(*value, out.mType, out.mValues.back());
    }
    if (!value->IsArray()) return false;
    // The array's own length counts, not frames: frames 5 with 3 elements gives 3 values, and the
    // last one holds from there on.
    out.mValues.resize(value->Size());
    for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
        // One element of the wrong form rejects the whole parameter, which keeps the remaining
        // values from shifting to other frames.
        if (!readValue((*value)[i], out.mType, out.mValues[i])) return false;
    }
    return true;
}

// The value in force at the frame; null for a parameter without values.
const ParameterValue* valueAt(const EffectParameter& parameter, int64_t frame) {
    const std::vector<ParameterValue>& values = parameter.mValues;
    if (values.empty()) return nullptr;
    if (values.size() == 1) return &values.front();
    // In 64 bits the subtraction below can't wrap. With start 10 and 3 values, frames up to 10
    // give the first, 11 the second, 12 the third, and 13 (offset 3) the last again.
    const int64_t start = parameter.mStartFrame;
    if (frame <= start) return &values.front();
    const uint64_t offset = static_cast<uint64_t>(frame - start);
    return offset < values.size() ? &values[static_cast<size_t>(offset)] : &values.back();
}

// Stores the value even when no change is reported. The caller's comparison is evaluated before
// the body runs, so it still sees the old content of out.
template <class T>
bool store(T& out, const T& value, bool changed) {
    out = value;
    return changed;
}

}  // namespace

GeneralEffectBase::GeneralEffectBase(RenderLayer* owner) : RenderEffect(owner) {}

GeneralEffectBase::GeneralEffectBase(RenderManager* manager, bool offscreen)
    : RenderEffect(manager, offscreen) {}

GeneralEffectBase::GeneralEffectBase(const GeneralEffectBase& other)
    : RenderEffect(other),
      mDefineVersion(other.mDefineVersion),
      mName(other.mName),
      mOriginalSize(other.mOriginalSize) {
    mParameters.reserve(other.mParameters.size());
    // Makes a new object of each parameter, so a pointer obtained from one effect does not refer
    // to the other's data.
    for (const auto& parameter : other.mParameters) {
        mParameters.push_back(std::make_unique<EffectParameter>(*parameter));
    }
}

GeneralEffectBase::~GeneralEffectBase() = default;

void GeneralEffectBase::load(const rapidjson::Value& definition, Config* config) {
    if (!definition.IsObject()) return;
    if (const auto* version = member(definition, "define_version")) readJsonFloat(*version, mDefineVersion);
    if (const auto* name = member(definition, "name")) readJsonString(*name, mName);
    if (const auto* size = member(definition, "original_size");
        size && size->IsArray() && size->Size() >= 2 && (*size)[0].IsInt() && (*size)[1].IsInt()) {
        mOriginalSize.set((*size)[0].GetInt(), (*size)[1].GetInt());
    }
    const auto* data = member(definition, "data");
    if (!data) return;
    if (data->IsArray()) {
        loadParameters(*data);
        return;
    }
    // A string names a data file, which can be read only through a config.
    if (!data->IsString() || !config) return;
    const std::string fileName(data->GetString(), data->GetStringLength());
    const auto file = config->readDataFile(fileName);
    if (!file) {
        logWarn("Effect %s: definition file %s can not be read", mName.c_str(), fileName.c_str());
        return;
    }
    rapidjson::Document document;
    // The smaller of the two sizes keeps the parser inside the buffer whichever of them is larger.
    const size_t length = std::min<size_t>(static_cast<size_t>(file->size()), file->content().size());
    if (!parseJsonDocument(document, file->content().data(), length) || !document.IsArray()) {
        logWarn("Effect %s: definition file %s is not a JSON array", mName.c_str(), fileName.c_str());
        return;
    }
    loadParameters(document);
}

// Appends to what is already held, so a second load adds to the first. The list must be an array,
// which both callers have checked.
void GeneralEffectBase::loadParameters(const rapidjson::Value& list) {
    size_t skipped = 0;
    for (const auto& object : list.GetArray()) {
        auto parameter = std::make_unique<EffectParameter>();
        if (readParameter(object, *parameter)) {
            // Held by pointer, the parameter keeps its address when the vector grows, so pointers
            // from parameter() survive later appends.
            mParameters.push_back(std::move(parameter));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) logWarn("Effect %s: %zu malformed parameters skipped", mName.c_str(), skipped);
}

bool GeneralEffectBase::isAnimated() const {
    return mParameters.size() > 1;
}

std::string GeneralEffectBase::matchName() const {
    return mName;
}

// With duplicate indices the first one loaded wins. A null result can go straight into the update
// functions, which then return false and leave their output alone.
const EffectParameter* GeneralEffectBase::parameter(int paramIndex) const {
    for (const auto& parameter : mParameters) {
        if (parameter->mParamIndex == paramIndex) return parameter.get();
    }
    return nullptr;
}

const EffectParameter* GeneralEffectBase::parameterByName(const std::string& name) const {
    for (const auto& parameter : mParameters) {
        if (parameter->mName == name) return parameter.get();
    }
    return nullptr;
}

bool GeneralEffectBase::updateFloat(const EffectParameter* parameter, int64_t frame, float& out,
                                    bool percent) {
    if (!parameter) return false;
    const ParameterValue* value = valueAt(*parameter, frame);
    float next = value ? value->asFloat() : 0.0f;
    // A percentage of 50 becomes 0.5, and the comparison below sees the divided number.
    if (percent) next /= 100.0f;
    // Differences up to 1e-6 are stored but not reported. The negated test makes NaN count as a
    // change.
    return store(out, next, !(std::fabs(next - out) <= 1e-6f));
}

bool GeneralEffectBase::updateInt(const EffectParameter* parameter, int64_t frame, int32_t& out,
                                  bool oneBased) {
    if (!parameter) return false;
    const ParameterValue* value = valueAt(*parameter, frame);
    int32_t next = 0;
    // Type 5 holds a float and is truncated, so 2.9 gives 2; other types are read as integers.
    if (value) next = parameter->mType == 5 ? truncateToInt32(value->asFloat()) : value->asInt();
    // Held above INT32_MIN so that the one-based shift cannot overflow.
    if (oneBased) next = next == INT32_MIN ? INT32_MIN : next - 1;
    return store(out, next, next != out);
}

bool GeneralEffectBase::updateBool(const EffectParameter* parameter, int64_t frame, bool& out) {
    if (!parameter) return false;
    const ParameterValue* value = valueAt(*parameter, frame);
    // Any non-zero number is true; a parameter without values is false.
    const bool next = value && value->asFloat() != 0.0f;
    return store(out, next, next != out);
}

bool GeneralEffectBase::updateVec2(const EffectParameter* parameter, int64_t frame, Vec2& out) {
    if (!parameter) return false;
    const ParameterValue* value = valueAt(*parameter, frame);
    const Vec2 next = value ? value->asVec2() : Vec2(0.0f, 0.0f);
    // Compared exactly, without the tolerance that updateFloat allows.
    return store(out, next, next != out);
}

bool GeneralEffectBase::updateVec3(const EffectParameter* parameter, int64_t frame, Vec3& out) {
    if (!parameter) return false;
    const ParameterValue* value = valueAt(*parameter, frame);
    const Vec3 next = value ? value->asVec3() : Vec3(0.0f, 0.0f, 0.0f);
    return store(out, next, next != out);
}

bool GeneralEffectBase::updateColor(const EffectParameter* parameter, int64_t frame, Color& out) {
    if (!parameter) return false;
    const ParameterValue* value = valueAt(*parameter, frame);
    // The default is opaque white here, not zeros as in the other numeric updates.
    const Color next = value ? value->asColor() : Color(1.0f, 1.0f, 1.0f, 1.0f);
    return store(out, next, next != out);
}

bool GeneralEffectBase::updateString(const EffectParameter* parameter, int64_t frame, std::string& out) {
    if (!parameter) return false;
    const ParameterValue* value = valueAt(*parameter, frame);
    std::string next = value ? value->asText() : std::string();
    // Compared before the move, which leaves next with unspecified content.
    const bool changed = next != out;
    out = std::move(next);
    return changed;
}

RenderLayer* GeneralEffectBase::layerByName(const std::string& uuid, const TimeUnit& time) const {
    // An effect made for the manager may have no owner, and then there is no composition to
    // search.
    if (uuid.empty() || !owner() || !owner()->parentComp()) return nullptr;
    RenderLayer* layer = owner()->parentComp()->findLayer(uuid);
    // A layer that exists but is not active at this time is treated like a missing one.
    return layer && layer->isActiveAt(time) ? layer : nullptr;
}

RenderLayer* GeneralEffectBase::layerByIndex(int index, const TimeUnit& time) const {
    if (index < 0 || !owner() || !owner()->parentComp()) return nullptr;
    const std::vector<RenderLayer*> layers = owner()->parentComp()->layers();
    // Besides the bound itself, this keeps the subtraction below from wrapping, also when there
    // are no layers.
    if (static_cast<size_t>(index) >= layers.size()) return nullptr;
    // The index counts from the end of the list: of 4 layers, index 0 is layers[3] and index 3 is
    // layers[0].
    RenderLayer* layer = layers[layers.size() - 1 - static_cast<size_t>(index)];
    return layer && layer->isActiveAt(time) ? layer : nullptr;
}

}  // namespace KYVideoEngine::Core
