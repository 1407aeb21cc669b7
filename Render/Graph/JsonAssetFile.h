#pragma once

#include <rapidjson/document.h>

#include <string>

namespace KYVideoEngine::Core {

// Reads a template data file (plain, or in the scrambled asset form) and
// parses it as JSON. False, with a warning naming the file, when it can't be
// read or parsed; the document is then left empty (null).
bool readJsonAssetFile(const std::string& path, rapidjson::Document& document);

// The member's value, or null when value is no object or lacks the member.
const rapidjson::Value* jsonMember(const rapidjson::Value& value, const char* name);

}  // namespace KYVideoEngine::Core
