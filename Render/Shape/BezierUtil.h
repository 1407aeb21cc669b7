#pragma once

#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Shape/Line.h"

// Stateless numeric helpers of the curve segment: arc length, tolerant
// comparisons, roots of Bezier coordinates, alignment, curve constructions and
// the recursive halving behind curve-to-curve intersection. All in 32-bit floats.
namespace KYVideoEngine::Core {

class Bezier;

// The first derivative of a curve at t.
using BezierDerivative = Vec2 (*)(float t, const Bezier& curve);

// The integral of the curve's speed over t in 0..1, by 24-point Gauss-Legendre.
float arcLength(BezierDerivative derivative, const Bezier& curve);
// |a - b| <= precision.
bool approximately(float a, float b, float precision);
// lo <= v <= hi, or v within 1e-6 of either bound.
bool between(float v, float lo, float hi);
// Only the sign is meaningful: positive when b - o lies counter-clockwise of
// a - o (y up), 0 or pi when collinear, not a number for a zero leg.
float signedAngle(const Vec2& o, const Vec2& a, const Vec2& b);
// The first of the samples nearest to point; either output may be null.
void closestSample(const std::vector<Vec2>& samples, const Vec2& point, float* distance, int* index);
// The points moved and turned so that the line p1-p2 becomes the x axis.
void alignToLine(const std::vector<Vec2>& points, const Vec2& p1, const Vec2& p2, std::vector<Vec2>* out);
// Parameters in 0..1 at which the quadratic or cubic with these control points
// meets the infinite line through p1 and p2, unsorted. out is cleared first.
void lineRoots(const std::vector<Vec2>& points, const Vec2& p1, const Vec2& p2, std::vector<float>* out);
// Roots of the one-dimensional Bezier with two or three coefficients,
// unfiltered. out is cleared first.
void derivativeRoots(const std::vector<float>& p, std::vector<float>* out);
// Signed cube root.
float cubeRoot(float v);
// Crossings of two curve pieces by recursive halving, as pairs of parameters
// on their ancestor curves; appended to out without duplicates (within 1e-6).
// The search is bounded in depth, in pairs visited and in results, so pieces
// that coincide along their length end quickly with a bounded list.
void pairIteration(Line* a, Line* b, std::vector<Vec2>* out);

// Where along the chord the construction point C of a curve through a point at
// t lies (n = 2 or 3); t exactly 0 or 1 gives t.
float chordRatio(float t, int n);
float chordRatio(int n);
// |B - C| / |A - B| of the same construction; t exactly 0 or 1 gives t.
float hullRatio(float t, int n);
float hullRatio(int n);
// Parameters of a cubic's inflections (unsorted). out is cleared first; fewer
// than four points give none.
void findInflections(const std::vector<Vec2>& points, std::vector<float>* out);
// A new cubic that traces the straight segment a-b, owned by the caller.
Bezier* lineAsCubic(const Vec2& a, const Vec2& b);
// The crossing of the infinite lines (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4);
// false for parallel lines, out then untouched.
bool intersectLines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                    Vec2* out);
// The box over the segments' boxes; its minima start at 1e8, its maxima at -1e8.
Rect boundsOfSegments(const std::vector<Line*>& segments);

}  // namespace KYVideoEngine::Core
