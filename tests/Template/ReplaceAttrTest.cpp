/*
 * Builds replacement records from short JSON texts and checks which members they accept. A member
 * of the wrong type leaves the default in place instead of failing, and separate flags or
 * has-methods tell a given value from a default one. The placement cases show that the elements of
 * an array are judged one by one, while a transform is taken as a whole or not at all.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "Render/Template/MediaReplaceAttr.h"
#include "Render/Template/TextReplaceAttr.h"

using namespace KYVideoEngine::Core;

namespace {

// The document lives only inside this function, so a record has to keep its own copies of whatever
// it takes from it. The parse check is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
template <typename Record>
Record parsedRecord(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str());
    EXPECT_FALSE(document.HasParseError()) << json;
    return Record(document);
}

}  // namespace

TEST(MediaReplaceAttrRecord, PlacementTakesOnlyTheFormsItKnows) {
    struct Case {
        const char* json;
        Vec2 position;
        bool hasPosition;
        int width, height;
        bool hasSize;
    };
    // Elements count singly: an unusable one leaves its coordinate alone, and a non-empty array
    // still sets the flag. A repeated key is applied in order, so [7] after [1, 2] replaces only x
    // and gives (7, 2). A width of 640.5 is no integer and stays 0, elements beyond the second are
    // ignored, and 1e39 does not fit a float and is dropped.
    const Case cases[] = {
        {R"({"position": [5]})", {5, 0}, true, 0, 0, false},
        {R"({"position": []})", {0, 0}, false, 0, 0, false},
        {R"({"position": ["1", 2.5]})", {0, 2.5f}, true, 0, 0, false},
        {R"({"position": "1,2", "size": 640})", {0, 0}, false, 0, 0, false},
        {R"({"position_ali": [3, 4, 5], "size": [640, 360, 1]})", {3, 4}, true, 640, 360, true},
        {R"({"position": [1, 2], "position": [7]})", {7, 2}, true, 0, 0, false},
        {R"({"size": [640.5, 360]})", {0, 0}, false, 0, 360, true},
        {R"({"size": []})", {0, 0}, false, 0, 0, false},
        {R"({"position": [1e39, 1]})", {0, 1}, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        const auto attr = parsedRecord<MediaReplaceAttr>(c.json);
        EXPECT_EQ(attr.mPosition, c.position) << c.json;
        EXPECT_EQ(attr.mHasPosition, c.hasPosition) << c.json;
        EXPECT_EQ(attr.mWidth, c.width) << c.json;
        EXPECT_EQ(attr.mHeight, c.height) << c.json;
        EXPECT_EQ(attr.mHasSize, c.hasSize) << c.json;
    }
}

TEST(MediaReplaceAttrRecord, TransformNeedsExactlySixNumbers) {
    const auto matrix =
        parsedRecord<MediaReplaceAttr>(R"({"transform": [2, 0.5, 10, 0, 3, 20], "adapt_type": 4})");
    // The JSON lists the matrix by rows, the Affine constructor by columns, so the second and
    // fourth numbers change places. For (1, 1) this gives x = 2 + 0.5 + 10 = 12.5 and y = 0 + 3 +
    // 20 = 23.
    EXPECT_EQ(matrix.mTransform, Affine(2, 0, 0.5f, 3, 10, 20));
    EXPECT_EQ(matrix.mTransform.map(Vec2(1, 1)), Vec2(12.5f, 23));
    EXPECT_EQ(matrix.mAdaptType, MediaReplaceAttr::kAdaptMatrix);
    // Five or seven numbers, one string among six, or an object each leave the whole transform at
    // its default. The adapt type must be written as an integer, so 2.0 is refused as well.
    for (const char* json :
         {R"({"transform": [1, 2, 3, 4, 5]})", R"({"transform": [1, 2, 3, 4, 5, 6, 7]})",
          R"({"transform": [1, 2, 3, 4, 5, "6"]})", R"({"transform": {"a": 1}})", R"({"adapt_type": 2.0})"}) {
        const auto attr = parsedRecord<MediaReplaceAttr>(json);
        EXPECT_EQ(attr.mTransform, Affine()) << json;
        EXPECT_EQ(attr.mAdaptType, 0) << json;
    }
}

TEST(MediaReplaceAttrRecord, PlaybackGoesIntoTheMediaRecord) {
    const auto attr =
        parsedRecord<MediaReplaceAttr>(R"({"loop": 1, "volume": 0.25, "clip_start": 1.5, "clip_end": 3})");
    EXPECT_TRUE(attr.mAssetInfo.isLoop());
    EXPECT_FLOAT_EQ(attr.mAssetInfo.mVolume, 0.25f);
    EXPECT_DOUBLE_EQ(attr.mAssetInfo.mClipStart, 1.5);
    EXPECT_DOUBLE_EQ(attr.mAssetInfo.mClipEnd, 3.0);
    EXPECT_TRUE(attr.mAssetInfo.hasClipRange());
    // The description has no path, so the media record's path stays empty.
    EXPECT_EQ(attr.mAssetInfo.mPath, "");

    // 1.0 is not an integer and does not switch looping on. The volume keeps its default of 1, and
    // the clip start keeps -1, which counts as no range.
    const auto wrong =
        parsedRecord<MediaReplaceAttr>(R"({"loop": 1.0, "volume": "loud", "clip_start": null})");
    EXPECT_EQ(wrong.mAssetInfo.mLoop, 0);
    EXPECT_FLOAT_EQ(wrong.mAssetInfo.mVolume, 1.0f);
    EXPECT_DOUBLE_EQ(wrong.mAssetInfo.mClipStart, -1.0);
    EXPECT_FALSE(wrong.mAssetInfo.hasClipRange());
    // A root that is not an object also yields a default record; rapidjson allows member lookups
    // only on objects, so the type has to be tested first.
    EXPECT_FALSE(parsedRecord<MediaReplaceAttr>("[1, 2]").mHasPosition);
}

TEST(TextReplaceAttrRecord, EachMemberOnlyInItsOwnType) {
    const auto attr = parsedRecord<TextReplaceAttr>(R"({"text": "Hello", "adapt": true, "fill": "#FF0000",
        "stroke": "red", "stroke_width": 0, "size": 18.9, "stroke_over_fill": false, "font_family": "DejaVu Sans",
        "font_file": "/fonts/a.ttf", "position_ali": [5]})");
    EXPECT_TRUE(attr.mHasText);
    EXPECT_EQ(attr.mText, "Hello");
    EXPECT_TRUE(attr.mHasAdapt);
    EXPECT_TRUE(attr.mAdapt);
    EXPECT_EQ(attr.mFill, Color(1, 0, 0, 1));
    EXPECT_TRUE(attr.hasStroke()) << "unreadable colour text counts as a given white";
    EXPECT_EQ(attr.mStroke, Color(1, 1, 1, 1));
    EXPECT_TRUE(attr.mHasStrokeWidth) << "a width of 0 is given too";
    EXPECT_FLOAT_EQ(attr.mStrokeWidth, 0.0f);
    // The fraction is cut off, not rounded: 18.9 becomes 18.
    EXPECT_EQ(attr.mSize, 18);
    EXPECT_TRUE(attr.hasSize());
    EXPECT_TRUE(attr.mHasStrokeOverFill);
    EXPECT_EQ(attr.mFontFamily, "DejaVu Sans");
    EXPECT_EQ(attr.mFontFile, "/fonts/a.ttf");
    EXPECT_EQ(attr.mPosition, Vec2(5, 0));
    EXPECT_TRUE(attr.mHasPosition);

    // Every value here has a type that its member does not take: 1 is not a boolean, a number is
    // not a colour, and "18" is not a size. An empty position array does not count as given.
    const auto wrong =
        parsedRecord<TextReplaceAttr>(R"({"text": 5, "adapt": 1, "fill": 16711680, "stroke": null,
        "stroke_width": "2", "size": "18", "stroke_over_fill": "yes", "font_family": 1, "position": []})");
    EXPECT_FALSE(wrong.mHasText);
    EXPECT_FALSE(wrong.mHasAdapt);
    EXPECT_FALSE(wrong.hasFill());
    EXPECT_FALSE(wrong.hasStroke());
    EXPECT_FALSE(wrong.mHasStrokeWidth);
    EXPECT_EQ(wrong.mSize, -1);
    EXPECT_FALSE(wrong.hasSize());
    EXPECT_FALSE(wrong.mHasStrokeOverFill);
    EXPECT_EQ(wrong.mFontFamily, "");
    EXPECT_FALSE(wrong.mHasPosition);

    // Conversion cuts towards zero, so -3.7 becomes -3, and 1e30 is held at the largest int.
    // Unlike the stroke width, a size of 0 does not count as given, because hasSize asks for a
    // positive value.
    for (const auto& [json, size] : {std::pair{R"({"size": 0})", 0}, std::pair{R"({"size": -3.7})", -3},
                                     std::pair{R"({"size": 1e30})", 2147483647}}) {
        const auto sized = parsedRecord<TextReplaceAttr>(json);
        EXPECT_EQ(sized.mSize, size) << json;
        EXPECT_EQ(sized.hasSize(), size > 0) << json;
    }
}
