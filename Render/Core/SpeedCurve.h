#pragma once

#include <cstdint>
#include <vector>

#include "Render/Core/Rect.h"

namespace KYVideoEngine::Core {

// A curve read as a function of x, the way the time remapper reads a speed
// curve: x runs across the clip, y is the speed factor. The curves are paths
// of the shape floor (Path implements this); the remapper, on the floor
// below, knows them only through it.
class SpeedCurve {
public:
    virtual ~SpeedCurve() = default;

    // A copy of everything, owned by the caller.
    virtual SpeedCurve* clone() const = 0;
    virtual int segmentCount() const = 0;
    virtual Rect bounds() = 0;
    // The y of the first segment that spans x; false (y untouched) when none
    // does. samples: the precision of the x-to-parameter search.
    virtual bool yAtX(float x, float* y, int samples) = 0;
    // The y at count evenly spaced x positions from the left of the bounds,
    // walking the segments in order (a curved one as curveSteps straight
    // chords); fewer values when the positions pass the end of the last
    // segment.
    virtual std::vector<float> sampleYAcross(int64_t count, int curveSteps, int samples) = 0;
};

}  // namespace KYVideoEngine::Core
