#pragma once

namespace KYVideoEngine::Core {

// Metrics of a font face at one size, in pixels, y down. ascent and descent
// are distances above and below the baseline (both positive for ordinary
// fonts); yMin and yMax are the top and bottom of the face's glyph box, so
// yMax is how far the lowest glyph reaches below the baseline. The vertical
// ascent and descent come from the face's vertical header and are 0 when it
// has none (vDescent keeps the header's sign: usually negative).
struct FontMetrics {
    float size = 0.0f;
    float ascent = 0.0f;
    float vAscent = 0.0f;
    float descent = 0.0f;
    float vDescent = 0.0f;
    float lineGap = 0.0f;
    float xHeight = 0.0f;
    float capHeight = 0.0f;
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
};

}  // namespace KYVideoEngine::Core
