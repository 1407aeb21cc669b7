#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Effects/FrameTrack.h"

namespace KYVideoEngine::Core {

class Config;

// The "data" member of a layer's effect entry, from which the fixed-parameter
// effects take their values: given inline (a number, an array of numbers, an
// object), or as the name of a file in the template's "datas/" folder (plain
// or an encrypted asset file) read through Config::readDataFile and parsed by
// the engine's one JSON reader. Values are only ever read after their type is
// checked; a value of the wrong form is skipped, never half read.
//
// The forms, each read by one visitor below:
// - value sets (forEachValueSet): an inline array of numbers is one set;
//   a file holds an array with one element per frame from frame 0, each
//   element that is an array being one set;
// - one number per frame (forEachNumber): an inline number, or a file
//   holding an array of numbers;
// - named tracks (forEachNamedTrack): an object whose members name
//   parameters, each {"index": start frame, "value": [numbers]}.
class EffectDataJson {
public:
    // The member key ("data" of an effect entry, or a member of an object
    // form such as the look-up table's "intensity"). Nothing is loaded
    // (value() null) when the member is missing, or names a file while
    // config is null, or names a file that is missing, leads outside the
    // template folder, can't be read or does not parse.
    EffectDataJson(const rapidjson::Value& entry, const Config* config, const char* key = "data");
    EffectDataJson(const EffectDataJson&) = delete;
    EffectDataJson& operator=(const EffectDataJson&) = delete;

    // The inline value or the root of the file's document.
    const rapidjson::Value* value() const { return mValue; }
    bool isFile() const { return mIsFile; }

    // Hands each complete value set to visit(const float* numbers, size_t
    // count): an array holding at least minCount elements whose first
    // min(size, maxCount) elements are all numbers within the float range
    // (count is that number). Any other set is skipped and takes no frame
    // slot, so the sets that follow keep their order.
    template <class Visit>
    void forEachValueSet(size_t minCount, size_t maxCount, Visit visit) const {
        if (!mValue || !mValue->IsArray()) return;
        std::vector<float> numbers;
        if (!mIsFile) {
            if (readValueSet(*mValue, minCount, maxCount, numbers)) visit(numbers.data(), numbers.size());
            return;
        }
        for (const auto& element : mValue->GetArray()) {
            if (readValueSet(element, minCount, maxCount, numbers)) visit(numbers.data(), numbers.size());
        }
    }

    // Hands each number to visit(float): the inline number, or every number
    // of a file's array (other elements skipped). An inline array is not
    // read in this form.
    template <class Visit>
    void forEachNumber(Visit visit) const {
        float number = 0.0f;
        if (!mValue) return;
        if (!mIsFile) {
            if (readNumber(*mValue, number)) visit(number);
            return;
        }
        if (!mValue->IsArray()) return;
        for (const auto& element : mValue->GetArray()) {
            if (readNumber(element, number)) visit(number);
        }
    }

    // Hands each member of an object root whose value is an object to
    // visit(const std::string& name, const FrameTrack& track): its "index"
    // when that is an integer within 0..2^32-1 (else 0) and the numbers of
    // its "value" array in order (other elements skipped). Members of other
    // kinds are skipped.
    template <class Visit>
    void forEachNamedTrack(Visit visit) const {
        if (!mValue || !mValue->IsObject()) return;
        FrameTrack track;
        for (const auto& member : mValue->GetObject()) {
            if (!member.name.IsString() || !readFrameTrack(member.value, track)) continue;
            visit(std::string(member.name.GetString(), member.name.GetStringLength()), track);
        }
    }

    // The pieces the visitors share, for effects with forms of their own.
    static bool readNumber(const rapidjson::Value& value, float& out);
    static bool readValueSet(const rapidjson::Value& value, size_t minCount, size_t maxCount,
                             std::vector<float>& numbers);
    static bool readFrameTrack(const rapidjson::Value& value, FrameTrack& track);
    // A named track of any value type: false (track untouched) for a value
    // that is no object; otherwise the track is cleared, takes "index" when
    // that is an integer within 0..2^32-1 (else 0) and appends every
    // element of the "value" array that readElement(element, T&) accepts.
    template <class T, class ReadElement>
    static bool readTypedFrameTrack(const rapidjson::Value& value, TypedFrameTrack<T>& track,
                                    ReadElement readElement) {
        if (!value.IsObject()) return false;
        track.clear();
        if (const auto index = value.FindMember("index");
            index != value.MemberEnd() && index->value.IsUint()) {
            track.mStartFrame = index->value.GetUint();
        }
        if (const auto values = value.FindMember("value");
            values != value.MemberEnd() && values->value.IsArray()) {
            T element{};
            for (const auto& item : values->value.GetArray()) {
                if (readElement(item, element)) track.mValues.append(element);
            }
        }
        return true;
    }

private:
    rapidjson::Document mFile;
    const rapidjson::Value* mValue = nullptr;
    bool mIsFile = false;
};

}  // namespace KYVideoEngine::Core
