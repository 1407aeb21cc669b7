#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace kytest {

// The document of text; a parse error fails the calling test.
inline rapidjson::Document parseJson(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

}  // namespace kytest
