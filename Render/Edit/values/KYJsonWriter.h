#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace KYEdit {

// The writer of every JSON form of the edit layer: compact, into a string
// buffer.
using KYJsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A number as a JSON double. JSON has no NaN or infinity: such a number is
// written as null, which keeps the text complete and reads back as "no value".
inline void writeJsonNumber(KYJsonWriter& writer, double value) {
    if (std::isfinite(value)) {
        writer.Double(value);
    } else {
        writer.Null();
    }
}

// A string with its length, so that a text holding a NUL byte is written
// whole.
inline void writeJsonString(KYJsonWriter& writer, const std::string& text) {
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// The numbers as one array, each written as writeJsonNumber writes it.
inline void writeJsonNumbers(KYJsonWriter& writer, std::initializer_list<float> values) {
    writer.StartArray();
    for (float value : values) writeJsonNumber(writer, static_cast<double>(value));
    writer.EndArray();
}

}  // namespace KYEdit
