/*
 * Does the interval arithmetic for the clips of a row on plain spans in seconds: an overlap test,
 * a search for a free start and the two limits for moving an edge.
 */
#include "editor/timeline/RowSpans.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KYZUVideoEngine::Cutbench {

bool spansOverlap(const ClipSpan& a, const ClipSpan& b) {
    // Spans 0 to 2 and 1.9995 to 4 do not overlap, since 1.9995 is not below 2 - 0.001 = 1.999.
    return a.start < b.end - kRowSpanTolerance && b.start < a.end - kRowSpanTolerance;
}

// The free stretches between the others (and after the last) that hold the
// length each offer the start nearest to wanted within them; the nearest of
// those wins, the earlier one on a tie.
double freeStartFor(const std::vector<ClipSpan>& others, double wanted, double length) {
    std::vector<ClipSpan> sorted = others;
    std::sort(sorted.begin(), sorted.end(),
              [](const ClipSpan& a, const ClipSpan& b) { return a.start < b.start; });
    wanted = std::max(0.0, wanted);
    double best = wanted;
    double bestDistance = std::numeric_limits<double>::infinity();
    double from = 0.0;
    auto consider = [&](double gapStart, double gapEnd) {
        if (gapEnd - gapStart < length - kRowSpanTolerance) return;
        // The inner max keeps the bounds in order for std::clamp when the gap is short by up to
        // the tolerance. With one span 2 to 5, wanted 4 and length 2, the gap before it offers 0
        // and the one after it 5, so 5 wins.
        const double start = std::clamp(wanted, gapStart, std::max(gapStart, gapEnd - length));
        if (std::fabs(start - wanted) < bestDistance) {
            bestDistance = std::fabs(start - wanted);
            best = start;
        }
    };
    for (const ClipSpan& span : sorted) {
        consider(from, span.start);
        // A span inside an earlier, longer one must not pull the next gap's start back.
        from = std::max(from, span.end);
    }
    consider(from, std::numeric_limits<double>::infinity());
    return best;
}

double latestEndBefore(const std::vector<ClipSpan>& others, double start) {
    double latest = 0.0;
    for (const ClipSpan& span : others) {
        if (span.start < start - kRowSpanTolerance) latest = std::max(latest, span.end);
    }
    return latest;
}

double earliestStartAfter(const std::vector<ClipSpan>& others, double start) {
    double earliest = -1.0;
    for (const ClipSpan& span : others) {
        if (span.start > start + kRowSpanTolerance && (earliest < 0.0 || span.start < earliest))
            earliest = span.start;
    }
    return earliest;
}

}  // namespace KYZUVideoEngine::Cutbench
