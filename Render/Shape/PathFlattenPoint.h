#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// One point of a flattened path. The direction pass fills dx, dy and length
// (towards the next point of the same path, the last one towards the first);
// the join pass fills dmx, dmy and the turn and bevel flags.
struct PathFlattenPoint {
    enum Flags : int32_t {
        Corner = 1,  // the outline may bend sharply here
        LeftTurn = 2,
        Bevel = 4,
        InnerBevel = 8,
    };

    PathFlattenPoint() = default;
    PathFlattenPoint(float px, float py, int32_t pointFlags) : x(px), y(py), flags(pointFlags) {}

    float x = 0.0f;
    float y = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    float length = 0.0f;
    float dmx = 0.0f;
    float dmy = 0.0f;
    int32_t flags = 0;
};

}  // namespace KYVideoEngine::Core
