/*
 * Compares two placements, allowing small rounding differences in times and speed.
 */
#include "Render/Edit/tracks/KYCompositePlacement.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYEdit {

namespace {

bool timesEqual(double a, double b) {
    // Equal infinities need the first test: their difference is NaN, which fails the second.
    return a == b || std::fabs(a - b) <= 1e-6;
}

}  // namespace

bool KYCompositePlacement::operator==(const KYCompositePlacement& other) const {
    return timesEqual(origin, other.origin) && timesEqual(begin, other.begin) && timesEqual(end, other.end) &&
           KYVideoEngine::Core::fuzzyEqual(speed, other.speed) && enabled == other.enabled;
}

}  // namespace KYEdit
