#pragma once

#include <vector>

namespace KYZUVideoEngine::Cutbench {

// Where a row's clips lie on the timeline, in seconds: each clip's own part,
// from its start to where it hands over to the next clip (a media clip's
// transition overlaps the next clip by design and is not counted). No two
// own parts of one row overlap; these say where a clip that moves, grows or
// arrives may go. Touching parts (one's end is the other's start) do not
// overlap, and neither do parts that meet within kRowSpanTolerance.
struct ClipSpan {
    double start = 0.0;
    double end = 0.0;
};

// Less than a frame at any project rate, more than the engine's own rounding
// of a time (1/6000 s).
inline constexpr double kRowSpanTolerance = 1e-3;

bool spansOverlap(const ClipSpan& a, const ClipSpan& b);
// The start nearest to wanted, not below 0, at which a part of the length
// overlaps none of the others; the others need not be in order.
double freeStartFor(const std::vector<ClipSpan>& others, double wanted, double length);
// The latest end of the others that start before start (0 when none): how
// far left a left edge at start may go.
double latestEndBefore(const std::vector<ClipSpan>& others, double start);
// The earliest start of the others that start after start, or a negative
// value when none does: how far right the end of a part starting at start
// may go.
double earliestStartAfter(const std::vector<ClipSpan>& others, double start);

}  // namespace KYZUVideoEngine::Cutbench
