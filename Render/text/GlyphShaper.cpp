/*
 * Turns UTF-8 bytes into a glyph id and advance through HarfBuzz, and glyph ids into outlines
 * through FreeType. Both sides work in design units and scaleFor converts to pixels last, so one
 * shaper serves every size. shape reuses one buffer and outline the face's single glyph slot, so
 * calls on one shaper must not overlap.
 */
#include "Render/text/GlyphShaper.h"

#include <hb-ft.h>
#include <hb.h>

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace KYVideoEngine::Core {
namespace {

struct DecomposeTarget {
    GlyphPath* path;
    double scale;
    bool open = false;
};

double px(const DecomposeTarget* t, FT_Pos v) {
    return static_cast<double>(v) * t->scale;
}
// FreeType's y points up, hence the sign. At size 20 with 1000 units per em the scale is 0.02, and
// y = 700 becomes -14.
double py(const DecomposeTarget* t, FT_Pos v) {
    return -static_cast<double>(v) * t->scale;
}

int moveTo(const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    // FreeType reports no end of contour, so the next move closes the previous one; outline closes
    // the last.
    if (t->open) t->path->close();
    t->path->moveTo(px(t, to->x), py(t, to->y));
    t->open = true;
    // A non-zero result would stop the decomposition.
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    t->path->lineTo(px(t, to->x), py(t, to->y));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    t->path->quadTo(px(t, control->x), py(t, control->y), px(t, to->x), py(t, to->y));
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    t->path->cubicTo(px(t, c1->x), py(t, c1->y), px(t, c2->x), py(t, c2->y), px(t, to->x), py(t, to->y));
    return 0;
}

}  // namespace

GlyphShaper::GlyphShaper(FT_Face face) : mFace(face) {
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    mFont = hb_font_create(hbFace);
    // The font holds its own reference on the HarfBuzz face, which in turn references the FT_Face,
    // so this drops only the local reference.
    hb_face_destroy(hbFace);
    // Advances come out in design units.
    const int upem = static_cast<int>(face->units_per_EM);
    hb_font_set_scale(mFont, upem, upem);
    mBuffer = hb_buffer_create();
}

GlyphShaper::~GlyphShaper() {
    hb_buffer_destroy(mBuffer);
    hb_font_destroy(mFont);
}

double GlyphShaper::scaleFor(double size) const {
    // A face without an em size gets scale 0, avoiding a division by zero.
    return mFace->units_per_EM ? size / static_cast<double>(mFace->units_per_EM) : 0.0;
}

FontMetrics GlyphShaper::metrics(float size) const {
    const double s = scaleFor(size);
    FontMetrics m;
    m.size = size;
    m.ascent = static_cast<float>(mFace->ascender * s);
    m.descent = static_cast<float>(-mFace->descender * s);
    // The descender is normally negative: height 1200, ascender 800 and descender -200 leave a gap
    // of 200 units.
    m.lineGap = static_cast<float>((mFace->height - mFace->ascender + mFace->descender) * s);
    // The face's box, y down.
    m.xMin = static_cast<float>(mFace->bbox.xMin * s);
    m.xMax = static_cast<float>(mFace->bbox.xMax * s);
    m.yMin = static_cast<float>(-mFace->bbox.yMax * s);
    m.yMax = static_cast<float>(-mFace->bbox.yMin * s);
    // The two heights exist from OS/2 version 2 on, and FreeType marks a missing table with
    // 0xFFFF; otherwise both stay 0.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(mFace, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFFu && os2->version >= 2) {
        m.xHeight = static_cast<float>(os2->sxHeight * s);
        m.capHeight = static_cast<float>(os2->sCapHeight * s);
    }
    if (const auto* vhea = static_cast<const TT_VertHeader*>(FT_Get_Sfnt_Table(mFace, FT_SFNT_VHEA))) {
        m.vAscent = static_cast<float>(vhea->Ascender * s);
        m.vDescent = static_cast<float>(vhea->Descender * s);
    }
    return m;
}

GlyphShaper::Glyph GlyphShaper::shape(const char* utf8, int length, float size) {
    hb_buffer_clear_contents(mBuffer);
    hb_buffer_add_utf8(mBuffer, utf8, length, 0, length);
    // Shaping needs a direction and script, which are derived here from the buffer's characters.
    hb_buffer_guess_segment_properties(mBuffer);
    hb_shape(mFont, mBuffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(mBuffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(mBuffer, &count);
    Glyph glyph;
    if (count == 0) return glyph;
    glyph.id = infos[0].codepoint;
    glyph.advance = static_cast<double>(positions[0].x_advance) * scaleFor(size);
    return glyph;
}

GlyphPath GlyphShaper::outline(uint32_t glyphId, double size) const {
    GlyphPath path;
    // Unscaled loading gives coordinates in design units, as the target's scale expects. A failed
    // load or a glyph without an outline yields an empty path.
    if (FT_Load_Glyph(mFace, glyphId, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return path;
    if (mFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return path;
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    DecomposeTarget target{&path, scaleFor(size)};
    FT_Outline_Decompose(&mFace->glyph->outline, &funcs, &target);
    if (target.open) path.close();
    return path;
}

}  // namespace KYVideoEngine::Core
