#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "Render/text/FontMetrics.h"
#include "Render/text/GlyphPath.h"

struct hb_font_t;
struct hb_buffer_t;

namespace KYVideoEngine::Core {

// Shapes single characters of a face with HarfBuzz and gives their outlines
// and the face's metrics at any size, from the face's design units (no
// hinting), in pixels with y down.
class GlyphShaper {
public:
    struct Glyph {
        uint32_t id = 0;
        // Horizontal advance in pixels at the size asked for.
        double advance = 0.0;
    };

    explicit GlyphShaper(FT_Face face);
    ~GlyphShaper();
    GlyphShaper(const GlyphShaper&) = delete;
    GlyphShaper& operator=(const GlyphShaper&) = delete;

    FontMetrics metrics(float size) const;
    // The first glyph of the UTF-8 bytes shaped alone; invalid sequences
    // shape as the replacement character.
    Glyph shape(const char* utf8, int length, float size);
    // The glyph's outline at the size, baseline at y = 0.
    GlyphPath outline(uint32_t glyphId, double size) const;

private:
    double scaleFor(double size) const;

    FT_Face mFace;
    hb_font_t* mFont = nullptr;
    hb_buffer_t* mBuffer = nullptr;
};

}  // namespace KYVideoEngine::Core
