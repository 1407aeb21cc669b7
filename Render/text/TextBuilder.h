#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/text/AnimationData.h"
#include "Render/text/FontFace.h"
#include "Render/text/FontMetrics.h"
#include "Render/text/GlyphBox.h"
#include "Render/text/GlyphPath.h"
#include "Render/text/TextImage.h"

namespace KYVideoEngine::Core {

class GlyphShaper;
class TextLayoutObserver;
class TextRaster;

// Everything needed to turn one UTF-8 text into glyph geometry and pixels:
// the font (by file, PostScript name, family and style), the text, its box,
// spacing, colours and stroke; the layout of its characters; and their
// painting into one image (CPU) or into a glyph atlas beside the layout
// (GPU). Colours are packed 0xAARRGGBB; sizes, box and spacing are pixels of
// the output. Used on one thread at a time.
class TextBuilder {
public:
    // The size of a character's cell.
    struct CellSize {
        double width = 0.0;
        double height = 0.0;
    };

    // One shaped character.
    struct CharacterData {
        // Bounding box of the positioned outline.
        GlyphBox glyphBox;
        CellSize cellSize;
        // The outline, positioned inside the cell.
        GlyphPath path;
        // The font's metrics at the layout size.
        FontMetrics metrics;
        // First byte of the character in the builder's text.
        const char* text = nullptr;
        // fontSize x characterSpace / 1000.
        double extraSpace = 0.0;
        // Length of the UTF-8 sequence.
        uint8_t byteCount = 0;
    };

    // One laid-out character. Entries point into the builder's text and
    // stay valid while the text is unchanged.
    struct LayoutData {
        // The cell in the glyph atlas, stroke margin included.
        Rect atlasRect;
        // The outline's box inside the cell.
        Rect glyphRect;
        // layoutRect moved by animation and alignment.
        Rect animatedRect;
        // The cell in layout space: top-left corner and cell size.
        Rect layoutRect;
        CellSize cellSize;
        int32_t line = 0;
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineGap = 0.0f;
        float capHeight = 0.0f;
        const char* text = nullptr;
        double extraSpace = 0.0;
        uint8_t byteCount = 0;
        // Subtracted from the animated tracking and line spacing.
        Vec2 trackingBase;
        Vec2 lineSpacingBase;
    };

    // keepFont 1: the face loaded by setFont or by the first build is kept
    // across builds; 0: every build loads a face and drops it afterwards.
    explicit TextBuilder(int keepFont);
    TextBuilder(std::string text, int keepFont);
    // Copies the style only: the copy has no text, no font names, file or
    // face, and fillBox, areaBox and maxCharacters at their defaults.
    TextBuilder(const TextBuilder& other);
    TextBuilder& operator=(const TextBuilder&) = delete;
    ~TextBuilder();

    void setText(const std::string& text) { mText = text; }
    // Also switches the automatic line height on or off with adapt.
    void setAdapt(bool adapt, bool fillBox);
    void setBoxText(int32_t boxText) { mBoxText = boxText; }
    // Point-text line width and height limits; 0 means no limit.
    void setMaxSize(int32_t width, int32_t height);
    void setBox(int32_t x, int32_t y, int32_t width, int32_t height);
    // Non-empty family or style replace the stored ones (and clear the
    // PostScript name). With keepFont 1 the face is loaded at once and the
    // result tells whether one was; otherwise the file is stored for the
    // builds and the result is true.
    bool setFont(const std::string& file, const std::string& family, const std::string& style);
    // Takes the face over; a previous, different face is released.
    void setFontFace(FontFace* face);
    void setFontSize(float size) { mFontSize = size; }
    void setMaxCharacters(uint32_t count) { mMaxCharacters = count; }
    void setFillColor(uint32_t argb) { mFillColor = argb; }
    void setBackgroundColor(uint32_t argb) { mBackgroundColor = argb; }
    // Thousandths of the font size.
    void setCharacterSpace(int32_t space) { mCharacterSpace = space; }
    void setAutoLineHeight(bool automatic) { mAutoLineHeight = automatic; }
    // Also switches the automatic line height off.
    void setLineHeight(int32_t height);
    // 0 horizontal, 1 vertical.
    void setDirection(int32_t direction) { mDirection = direction; }
    // 0 start, 1 end, 2 centre.
    void setAlign(int32_t align) { mAlign = align; }
    void setStrokeWidth(float width) { mStrokeWidth = width; }
    void setStrokeColor(uint32_t argb) { mStrokeColor = argb; }
    // 1: stroke painted first, fill over it; other values: fill first.
    void setFillOverStroke(int32_t fillOverStroke) { mFillOverStroke = fillOverStroke; }
    void setBoxCanvas(bool boxCanvas) { mBoxCanvas = boxCanvas; }
    // Told about every layout tried; not owned, null for none.
    void setLayoutObserver(TextLayoutObserver* observer) { mObserver = observer; }

    const std::string& text() const { return mText; }
    const std::string& fontName() const { return mFontName; }
    const std::string& fontFamily() const { return mFontFamily; }
    const std::string& fontStyle() const { return mFontStyle; }
    const std::string& fontFile() const { return mFontFile; }
    const FontMetrics& fontMetrics() const { return mFontMetrics; }
    FontFace* fontFace() const { return mFontFace.get(); }
    int32_t keepFont() const { return mKeepFont; }
    bool adapt() const { return mAdapt; }
    bool fillBox() const { return mFillBox; }
    int32_t boxText() const { return mBoxText; }
    int32_t maxWidth() const { return mMaxWidth; }
    int32_t maxHeight() const { return mMaxHeight; }
    int32_t boxX() const { return mBox.x; }
    int32_t boxY() const { return mBox.y; }
    int32_t boxWidth() const { return mBox.width; }
    int32_t boxHeight() const { return mBox.height; }
    int32_t characterSpace() const { return mCharacterSpace; }
    int32_t lineHeight() const { return mLineHeight; }
    bool autoLineHeight() const { return mAutoLineHeight; }
    float fontSize() const { return mFontSize; }
    uint32_t maxCharacters() const { return mMaxCharacters; }
    uint32_t fillColor() const { return mFillColor; }
    uint32_t backgroundColor() const { return mBackgroundColor; }
    int32_t direction() const { return mDirection; }
    int32_t align() const { return mAlign; }
    double strokeWidth() const { return mStrokeWidth; }
    uint32_t strokeColor() const { return mStrokeColor; }
    int32_t fillOverStroke() const { return mFillOverStroke; }
    bool boxCanvas() const { return mBoxCanvas; }
    bool areaBox() const { return mAreaBox; }

    // Fills the state from a text-property object; keys not present leave
    // the state as it was, values of the wrong type are skipped.
    void loadProperties(const rapidjson::Value& properties);

    // The face of a font file that matches the PostScript name, or the
    // family and style, else the file's first usable face; null when none
    // opens. A missing or empty path falls back to the registered default
    // font, then to DejaVu Sans.
    static std::unique_ptr<FontFace> loadFontFace(const std::string& file, const std::string& name,
                                                  const std::string& family, const std::string& style);

    // Components 0..1, each times 255 truncated.
    static uint32_t packArgb(float a, float r, float g, float b);
    // Characters before the first NUL: bytes that are not UTF-8 continuation bytes.
    static int32_t utf8Length(const std::string& text);

    // Renders a text-property object with a builder of its own; the font is
    // the given file, else the one the registered fonts give for the object.
    // origin, when given, receives the position of the text's anchor inside
    // the image. Null when there is nothing to render.
    static std::unique_ptr<TextImage> renderImage(const rapidjson::Value& properties,
                                                  const std::string& fontFile, Vec2* origin,
                                                  int premultiplied);
    // The same with the object as JSON text; null when it does not parse.
    static std::unique_ptr<TextImage> renderImage(const std::string& propertiesJson,
                                                  const std::string& fontFile, Vec2* origin,
                                                  int premultiplied);

    // Lays the text out and paints it into one image (shrinking it to the
    // box first when asked to); a text that cannot be laid out gives a blank
    // image of the background colour. origin receives the position of the
    // layout's origin inside the image. Null without a font face.
    std::unique_ptr<TextImage> buildImage(Vec2* origin, bool premultiplied);
    // buildImage saved as PNG for a ".png" extension (any letter case), else
    // as JPEG (without alpha). Whether the file was written.
    bool saveImage(const std::string& path, Vec2* origin, int premultiplied);
    // Lays the text out into entries (cleared first) and returns a glyph
    // atlas: per cell, fill coverage in the alpha byte and stroke coverage in
    // the red byte. Null when nothing could be laid out.
    std::unique_ptr<TextImage> layout(std::vector<LayoutData>* entries);
    // Places the entries again from per-character tracking and line spacing
    // (missing values count as zero), then aligns every line. False only for
    // an empty list.
    bool layoutWithAnim(std::vector<LayoutData>& entries, const std::vector<AnimationData>& animation) const;

private:
    struct Box {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    // One line of a layout: its first entry and its number of entries.
    struct linData {
        uint64_t first = 0;
        uint64_t count = 0;
    };
    struct Frame {
        Vec2 origin;
        float width = 0.0f;
        float height = 0.0f;
    };
    // Everything one layout try builds.
    struct LayoutPass {
        std::vector<CharacterData> characters;
        std::vector<LayoutData> entries;
        // The character of every entry.
        std::vector<size_t> characterOf;
        Frame frame;
        Rect textBounds;
        Rect inkBounds;
    };
    class FaceScope;

    // Box sides are used as unsigned sizes; a negative one counts as none
    // rather than as a huge one.
    static float unsignedSide(int32_t side) { return side < 0 ? 0.0f : static_cast<float>(side); }

    int layoutCharacters(GlyphShaper& shaper, float size, float characterSpace, float lineHeight, bool gpu,
                         LayoutPass& pass);
    int takeCharacters(GlyphShaper& shaper, float size, float characterSpace, bool gpu, LayoutPass& pass);
    int layoutBoxText(float size, float lineAdvance, LayoutPass& pass) const;
    int layoutPointText(float lineAdvance, LayoutPass& pass) const;
    void alignLines(LayoutPass& pass) const;
    std::vector<linData> groupLines(const std::vector<LayoutData>& entries) const;
    double alignmentShift(double x0, double x1, float frameWidth) const;

    template <typename Step>
    int runAdaptLoop(Step&& step);
    int cache(GlyphShaper& shaper, TextRaster& image, Vec2& origin, float size, float characterSpace,
              float lineHeight, float strokeWidth);
    int layoutGlyphAtlas(GlyphShaper& shaper, std::unique_ptr<TextImage>& result,
                         std::vector<LayoutData>& entries, float size, float characterSpace, float lineHeight,
                         double strokeWidth);
    void clearToBackground(TextRaster& image) const;

    std::string mFontName;
    std::string mFontFamily;
    std::string mFontStyle;
    std::string mFontFile;
    FontMetrics mFontMetrics;
    int32_t mKeepFont;
    bool mAdapt = false;
    bool mFillBox = false;
    std::string mText;
    int32_t mBoxText = 0;
    int32_t mMaxWidth = 0;
    int32_t mMaxHeight = 0;
    Box mBox;
    int32_t mCharacterSpace = 0;
    int32_t mLineHeight = 0;
    bool mAutoLineHeight = true;
    std::unique_ptr<FontFace> mFontFace;
    float mFontSize = 20.0f;
    uint32_t mMaxCharacters = 0xFFFFFFFFu;
    uint32_t mFillColor = 0xFFFFFFFFu;
    uint32_t mBackgroundColor = 0x00FFFFFFu;
    int32_t mDirection = 0;
    int32_t mAlign = 0;
    float mStrokeWidth = 0.0f;
    uint32_t mStrokeColor = 0xFF000000u;
    int32_t mFillOverStroke = 1;
    bool mBoxCanvas = false;
    bool mAreaBox = false;
    TextLayoutObserver* mObserver = nullptr;
};

}  // namespace KYVideoEngine::Core
