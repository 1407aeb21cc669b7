#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace KYEdit {

// The writer of every JSON form of the edit layer: compact, into a string
// buffer.
using KYJsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

}  // namespace KYEdit
