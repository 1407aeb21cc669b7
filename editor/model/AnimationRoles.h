#pragma once

#include <algorithm>
#include <string>

namespace KYZUVideoEngine::Cutbench {

// The three animation roles a clip can fill, by the number the pages pass:
// 0 entrance, 1 exit, anything else loop. An entrance is anchored to the
// clip's visible start (follow type 1), an exit to its end (2), both with
// their template stretched over the effect (extend type 2); a loop spans
// the whole clip (3) and repeats its template at its speed (0).
struct AnimationRole {
    int followType;
    int extendType;
};

inline AnimationRole animationRoleOf(int which) {
    if (which == 0) return {1, 2};
    if (which == 1) return {2, 2};
    return {3, 0};
}

// An entrance or exit lasts a third of the clip, at most a second.
inline double animationSeconds(double clipSeconds) {
    return std::min(clipSeconds / 3.0, 1.0);
}

// The uuid of the clip's animation in each role; empty for none.
class AnimationIds {
public:
    std::string& of(int which) { return which == 0 ? mEntrance : which == 1 ? mExit : mLoop; }
    const std::string& of(int which) const { return which == 0 ? mEntrance : which == 1 ? mExit : mLoop; }

private:
    std::string mEntrance;
    std::string mExit;
    std::string mLoop;
};

}  // namespace KYZUVideoEngine::Cutbench
