#pragma once

namespace KYVideoEngine::Core {

// An axis-aligned box of glyph geometry in pixels, y down: (x0, y0) the top
// left, (x1, y1) the bottom right.
struct GlyphBox {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

}  // namespace KYVideoEngine::Core
