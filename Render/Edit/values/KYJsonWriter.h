#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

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

}  // namespace KYEdit
