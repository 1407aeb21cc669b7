/*
 * Holds a text's style and font choice, fills them from setters or a JSON object, and picks a face
 * out of a font file. renderImage runs the whole path: loadProperties fills a local builder, a
 * registered font is looked up when no file is given, buildImage paints, and the anchor is
 * converted to image coordinates. The keepFont mode decides whether setFont loads a face at once
 * or only records the file for later.
 */
#include "Render/text/TextBuilder.h"

#include <cmath>
#include <cstring>

#include "Render/Core/Color.h"
#include "Render/Core/JsonReader.h"
#include "Render/Media/RenderSettings.h"
#include "Render/log/corelog.h"
#include "Render/text/FontFaceReader.h"

namespace KYVideoEngine::Core {
namespace {

// Box type of a text-property object: 3 a box of x, y, width, height; 2 a
// box given by its size or its area.
constexpr int kBoxFromBound = 3;
constexpr int kBoxFromArea = 2;

// n integer elements from the start of a JSON array, or false.
bool readInts(const rapidjson::Value& array, unsigned n, int32_t* out) {
    if (!array.IsArray() || array.Size() < n) return false;
    // Every element is checked before the first is written, so a failure leaves the output
    // untouched.
    for (unsigned i = 0; i < n; ++i) {
        if (!array[i].IsInt()) return false;
    }
    for (unsigned i = 0; i < n; ++i) out[i] = array[i].GetInt();
    return true;
}

// A "#" colour text packed as 0xAARRGGBB; false for an invalid colour.
bool readColor(const rapidjson::Value& v, uint32_t& out) {
    if (!v.IsString()) return false;
    const Color c(std::string(v.GetString(), v.GetStringLength()));
    // The output is written only for a valid colour, so callers that ignore the result keep their
    // previous colour.
    if (c.isInvalid()) return false;
    out = TextBuilder::packArgb(c.a(), c.r(), c.g(), c.b());
    return true;
}

// The registered font that stands for a text-property object without a
// font file of its own: by the file name it gives, by family, style and
// PostScript name, else the default font.
std::string registeredFontFor(const TextBuilder& builder) {
    // Each lookup runs only if the one before found nothing. The names come from the builder, so
    // its properties must be loaded first.
    std::string file = RenderSettings::fontFileByName(builder.fontFile());
    if (file.empty())
        file = RenderSettings::findFont(builder.fontFamily(), builder.fontStyle(), builder.fontName());
    if (file.empty()) file = RenderSettings::defaultFont();
    return file;
}

}  // namespace

TextBuilder::TextBuilder(int keepFont) : mKeepFont(keepFont) {}

TextBuilder::TextBuilder(std::string text, int keepFont) : mKeepFont(keepFont), mText(std::move(text)) {}

// Members not listed here take their default initialisers, among them the layout observer and the
// font metrics. A new style member must be added to this list to be copied.
TextBuilder::TextBuilder(const TextBuilder& other)
    : mKeepFont(other.mKeepFont),
      mAdapt(other.mAdapt),
      mBoxText(other.mBoxText),
      mMaxWidth(other.mMaxWidth),
      mMaxHeight(other.mMaxHeight),
      mBox(other.mBox),
      mCharacterSpace(other.mCharacterSpace),
      mLineHeight(other.mLineHeight),
      mAutoLineHeight(other.mAutoLineHeight),
      mFontSize(other.mFontSize),
      mFillColor(other.mFillColor),
      mBackgroundColor(other.mBackgroundColor),
      mDirection(other.mDirection),
      mAlign(other.mAlign),
      mStrokeWidth(other.mStrokeWidth),
      mStrokeColor(other.mStrokeColor),
      mFillOverStroke(other.mFillOverStroke),
      mBoxCanvas(other.mBoxCanvas) {}

TextBuilder::~TextBuilder() = default;

void TextBuilder::setAdapt(bool adapt, bool fillBox) {
    mAdapt = adapt;
    mFillBox = fillBox;
    // Call order matters: setLineHeight(30) followed by setAdapt(true, false) goes back to
    // automatic height, though the 30 stays stored.
    mAutoLineHeight = adapt;
}

void TextBuilder::setMaxSize(int32_t width, int32_t height) {
    mMaxWidth = width;
    mMaxHeight = height;
}

void TextBuilder::setBox(int32_t x, int32_t y, int32_t width, int32_t height) {
    mBox = {x, y, width, height};
}

void TextBuilder::setLineHeight(int32_t height) {
    mLineHeight = height;
    mAutoLineHeight = false;
}

bool TextBuilder::setFont(const std::string& file, const std::string& family, const std::string& style) {
    if (!family.empty()) mFontFamily = family;
    if (!style.empty()) mFontStyle = style;
    // A PostScript name left from an earlier font could still match in loadFontFace and override
    // the new family or style.
    if (!family.empty() || !style.empty()) mFontName.clear();
    if (mKeepFont != 1) {
        // Nothing is opened in this mode, so true does not say that the file is usable.
        mFontFile = file;
        return true;
    }
    // The old face is replaced even when loading fails, which leaves no face at all.
    mFontFace = loadFontFace(file, mFontName, mFontFamily, mFontStyle);
    return mFontFace != nullptr;
}

void TextBuilder::setFontFace(FontFace* face) {
    // Resetting a unique_ptr to the pointer it already holds would delete the face and keep a
    // dangling pointer. Passing null releases the current face.
    if (face != mFontFace.get()) mFontFace.reset(face);
}

std::unique_ptr<FontFace> TextBuilder::loadFontFace(const std::string& file, const std::string& name,
                                                    const std::string& family, const std::string& style) {
    // A missing or empty path falls back to the default font, with a warning.
    const std::string path = RenderSettings::fontFileOrDefault(file);
    // Every font size step of a text clip loads its font again: a trace line.
    logTrace("TextBuilder: load a font : %s", path.c_str());
    // The reader only inspects the faces; the one chosen is opened separately through
    // FontFace::open.
    FontFaceReader reader(path);
    if (!reader.isOpen()) {
        logError("TextBuilder: Failed to load a font (err=%u)", static_cast<unsigned>(reader.lastError()));
        return nullptr;
    }
    // Remembers the fallback for a file in which no face matches.
    int firstAcceptable = -1;
    for (int i = 0; i < reader.faceCount(); ++i) {
        // A face that opens but cannot scale has no error code of its own: 0.
        if (!reader.readFace(i)) {
            logError("TextBuilder: Failed to load a font-face (err=%u)",
                     static_cast<unsigned>(reader.lastError()));
            // One refused face does not rule out the others in a collection.
            continue;
        }
        if (firstAcceptable < 0) firstAcceptable = i;
        // Faces are tried in file order and the first match ends the search. Comparisons are
        // exact, letter case included; an empty style accepts any style of the wanted family.
        const bool matches =
            (!name.empty() && name == reader.postScriptName()) || family.empty() ||
            (family == reader.familyName() && (style.empty() || style == reader.styleName()));
        if (matches) return FontFace::open(path, i);
    }
    // Without a match, the first accepted face is better than none; null results here when every
    // face was refused.
    return firstAcceptable < 0 ? nullptr : FontFace::open(path, firstAcceptable);
}

uint32_t TextBuilder::packArgb(float a, float r, float g, float b) {
    // Components outside 0..1 (or not numbers) are held to the byte's range.
    auto byte = [](float v) -> uint32_t {
        const float p = v * 255.0f;
        // Written as a negated comparison so that NaN lands here too; converting NaN or a value of
        // -1 and below to unsigned would be undefined.
        if (!(p > 0.0f)) return 0u;
        return p >= 255.0f ? 255u : static_cast<uint32_t>(p);
    };
    // For a = 1, r = 0.5, g = 0, b = 1 the bytes are 255, 127 (from 127.5), 0 and 255, giving
    // 0xFF7F00FF.
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

int32_t TextBuilder::utf8Length(const std::string& text) {
    int32_t count = 0;
    for (const char c : text) {
        if (c == '\0') break;
        // Continuation bytes have the form 10xxxxxx. The bytes C3 A9 count as one character: C3
        // masks to C0 and is counted, A9 masks to 80 and is not.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
    }
    return count;
}

void TextBuilder::loadProperties(const rapidjson::Value& properties) {
    if (!properties.IsObject()) return;
    // The type is read ahead of the loop because members come in any order and the box keys depend
    // on it. A missing or non-integer type counts as 3.
    int type = kBoxFromBound;
    const auto typeMember = properties.FindMember("type");
    if (typeMember != properties.MemberEnd() && typeMember->value.IsInt()) type = typeMember->value.GetInt();
    // Lets "editSize" win over "area" wherever the two stand in the object.
    const bool hasEditSize = properties.HasMember("editSize");
    for (auto m = properties.MemberBegin(); m != properties.MemberEnd(); ++m) {
        const std::string key(m->name.GetString(), m->name.GetStringLength());
        const rapidjson::Value& v = m->value;
        int32_t box[4];
        if (key == "default") {
            if (v.IsString()) mText.assign(v.GetString(), v.GetStringLength());
        } else if (key == "max") {
            if (v.IsUint()) {
                mMaxCharacters = v.GetUint();
            } else if (v.IsInt()) {
                // Reached only by negative numbers, which wrap: -1 becomes 0xFFFFFFFF, the default
                // maximum.
                mMaxCharacters = static_cast<uint32_t>(v.GetInt());
            }
        } else if (key == "size") {
            if (v.IsInt()) mFontSize = static_cast<float>(v.GetInt());
        } else if (key == "line_height") {
            // Goes through the setter so that an explicit height also turns the automatic one off.
            if (v.IsInt()) setLineHeight(v.GetInt());
        } else if (key == "character_space") {
            if (v.IsInt()) mCharacterSpace = v.GetInt();
        } else if (key == "font") {
            if (v.IsString()) mFontName.assign(v.GetString(), v.GetStringLength());
        } else if (key == "font_family") {
            if (v.IsString()) mFontFamily.assign(v.GetString(), v.GetStringLength());
        } else if (key == "font_style") {
            if (v.IsString()) mFontStyle.assign(v.GetString(), v.GetStringLength());
        } else if (key == "font_file") {
            if (v.IsString()) mFontFile.assign(v.GetString(), v.GetStringLength());
        } else if (key == "fill") {
            readColor(v, mFillColor);
        } else if (key == "stroke") {
            readColor(v, mStrokeColor);
        } else if (key == "width") {
            if (isJsonFloat(v)) {
                const float width = static_cast<float>(v.GetDouble());
                // Thin strokes count as none: 0.05 becomes 0. The comparison is made in double,
                // where the float nearest 0.1 lies just above 0.1, so a width of 0.1 is kept.
                mStrokeWidth = static_cast<double>(width) > 0.1 ? width : 0.0f;
            }
        } else if (key == "strokeOverFill") {
            // The key has the opposite sense of the member: true stores 0, which paints the fill
            // first.
            if (v.IsBool()) mFillOverStroke = v.GetBool() ? 0 : 1;
        } else if (key == "align") {
            if (v.IsInt()) mAlign = v.GetInt();
        } else if (key == "direction") {
            if (v.IsInt()) mDirection = v.GetInt();
        } else if ((key == "editSize" || key == "bound") && type == kBoxFromBound) {
            // Both keys write the same box, so the later one in the object wins.
            if (readInts(v, 4, box)) {
                mBox = {box[0], box[1], box[2], box[3]};
                mAreaBox = false;
            }
        } else if (key == "editSize" && type == kBoxFromArea) {
            // Only the size is given here; the box keeps its position.
            if (readInts(v, 2, box)) {
                mBox.width = box[0];
                mBox.height = box[1];
                mAreaBox = false;
            }
        } else if (key == "area" && type == kBoxFromArea && !hasEditSize) {
            if (readInts(v, 4, box)) {
                mAreaBox = true;
                // The area replaces the box only while that box lacks a width or a height; a box
                // already sized stays, though it is still flagged as an area box.
                if (mBox.width == 0 || mBox.height == 0) mBox = {box[0], box[1], box[2], box[3]};
            }
        } else if (key == "box_text") {
            if (v.IsInt()) {
                mBoxText = v.GetInt();
            } else if (v.IsBool()) {
                mBoxText = v.GetBool() ? 1 : 0;
            }
        } else if (key == "adapt") {
            // Sets the flag alone; unlike setAdapt, it leaves the line height mode as it is.
            if (v.IsBool()) mAdapt = v.GetBool();
        }
    }
}

}  // namespace KYVideoEngine::Core

namespace KYVideoEngine::Core {
namespace {

// Up to two numbers from the start of a JSON array.
void readPair(const rapidjson::Value& array, float& x, float& y) {
    // The caller must have checked that the value is an array. A missing or non-numeric element
    // leaves its output unchanged.
    if (array.Size() > 0 && array[0].IsNumber()) x = static_cast<float>(array[0].GetDouble());
    if (array.Size() > 1 && array[1].IsNumber()) y = static_cast<float>(array[1].GetDouble());
}

}  // namespace

std::unique_ptr<TextImage> TextBuilder::renderImage(const rapidjson::Value& properties,
                                                    const std::string& fontFile, Vec2* origin,
                                                    int premultiplied) {
    if (!properties.IsObject()) return nullptr;
    // With keepFont 0, setFont below only records the file. The properties are loaded before the
    // font lookup, which reads the names they set.
    TextBuilder builder(0);
    builder.loadProperties(properties);
    const std::string font = fontFile.empty() ? registeredFontFor(builder) : fontFile;
    // The empty family and style keep the names loaded from the object, so they can still select
    // the face inside the file.
    if (!font.empty()) builder.setFont(font, "", "");

    int type = kBoxFromBound;
    const auto typeMember = properties.FindMember("type");
    if (typeMember != properties.MemberEnd() && typeMember->value.IsInt()) type = typeMember->value.GetInt();
    if (type == kBoxFromArea) {
        // Set after loading, so it overrides any "box_text" in the object.
        builder.setBoxText(1);
        builder.setBoxCanvas(true);
    }
    Vec2 anchor(0.0f, 0.0f);
    if (type == kBoxFromBound) {
        // The anchor comes from the first source that applies: "img_start" negated, then the box
        // corner negated for box text, then "a" as given. With none of them it stays at (0, 0).
        const auto start = properties.FindMember("img_start");
        const auto a = properties.FindMember("a");
        if (start != properties.MemberEnd() && start->value.IsArray()) {
            float x = 0.0f, y = 0.0f;
            readPair(start->value, x, y);
            anchor.set(-x, -y);
        } else if (builder.boxText() == 1) {
            anchor.set(-static_cast<float>(builder.boxX()), -static_cast<float>(builder.boxY()));
        } else if (a != properties.MemberEnd() && a->value.IsArray()) {
            float x = 0.0f, y = 0.0f;
            readPair(a->value, x, y);
            anchor.set(x, y);
        }
    }
    Vec2 position(0.0f, 0.0f);
    auto image = builder.buildImage(&position, premultiplied != 0);
    // Both points are relative to different origins, so they are subtracted: "img_start" [10, 5]
    // gives the anchor (-10, -5), and a position of (3, 4) then yields (-13, -9). The origin is
    // written even when no image was built.
    if (origin) *origin = type == kBoxFromBound ? anchor - position : -position;
    return image;
}

std::unique_ptr<TextImage> TextBuilder::renderImage(const std::string& propertiesJson,
                                                    const std::string& fontFile, Vec2* origin,
                                                    int premultiplied) {
    rapidjson::Document document;
    // A parse failure leaves the origin untouched. Text that parses to something other than an
    // object is turned down by the other overload.
    if (!parseJsonDocument(document, propertiesJson)) return nullptr;
    return renderImage(document, fontFile, origin, premultiplied);
}

}  // namespace KYVideoEngine::Core
