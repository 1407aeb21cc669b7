/*
 * Samples the height of a path at evenly spaced x positions, in one walk along its segments. The
 * number of values stored so far decides the next position, so storing a value is what moves x on.
 * A segment or chord gives values until x has passed it, and then the next one takes over at the
 * same x.
 */
#include "Render/Shape/Path.h"

#include <cstddef>
#include <vector>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/Bezier.h"
#include "Render/Shape/Line.h"

namespace KYVideoEngine::Core {

// The i-th position is computed from the left edge, not stepped to, so that
// a long run of positions does not drift off the curve by the steps' rounding.
std::vector<float> Path::sampleYAcross(int64_t count, int curveSteps, int samples) {
    std::vector<float> values;
    if (count <= 0) return values;
    const size_t n = static_cast<size_t>(count);
    values.reserve(n);
    const Rect b = bounds();
    // The right edge is not sampled: a width of 10 and a count of 5 give offsets 0, 2, 4, 6 and 8.
    const double step = static_cast<double>(b.width()) / static_cast<double>(count);
    const auto position = [&] {
        return static_cast<float>(b.x() + step * static_cast<double>(values.size()));
    };
    ensureValid();
    const std::vector<Line*> walked = segments();
    for (Line* segment : walked) {
        if (values.size() >= n) break;
        if (segment->isCurve()) {
            const std::vector<Vec2>& points = static_cast<Bezier*>(segment)->sampledPoints(curveSteps);
            for (size_t j = 0; j + 1 < points.size() && values.size() < n; ++j) {
                Line piece(points[j], points[j + 1]);
                const float x0 = points[j].x();
                const float x1 = points[j + 1].x();
                for (float x = position(); values.size() < n; x = position()) {
                    if (minf(x0, x1) <= x && x <= maxf(x0, x1)) {
                        values.push_back(piece.Line::pointAt(piece.Line::tForX(x, samples)).y());
                    } else if (x < x0 && x < x1) {
                        values.push_back(x0 > x1 ? points[j].y() : points[j + 1].y());
                    } else {
                        // x lies beyond this chord; nothing is stored, so the next chord tries the
                        // same x.
                        break;
                    }
                }
            }
            continue;
        }
        for (float x = position(); values.size() < n; x = position()) {
            const float t = segment->tForX(x, samples);
            if (t > 1.0f) break;
            values.push_back(t >= 0.0f ? segment->pointAt(t).y() : segment->startPoint().y());
        }
    }
    // Holds fewer than count values if the segments run out first.
    return values;
}

}  // namespace KYVideoEngine::Core
