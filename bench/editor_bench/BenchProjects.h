#pragma once

#include <string>

#include "tests/support/EffectPackages.h"

namespace KYEdit {
class KYZUEditManager;
}

namespace kybench {

// The projects the preview rows draw, each at 1920x1080 and 25 frames a
// second, made alike in the preview's engine and in an engine alone.

constexpr int kBenchWidth = 1920;
constexpr int kBenchHeight = 1080;
constexpr int kBenchRate = 25;

// One track of the generated 1080p clip with its tone.
bool addOneClip(KYEdit::KYZUEditManager& manager);

// What a user's short project holds: the 1080p clip over the whole picture,
// a second 1080p clip with a tone of its own at half size in the top right
// quarter, a text over both, and a warm colour filter over both clips (as
// the timeline lays a filter clip over the media clips it covers), each
// track in a row of its own. The filter's package lives as long as the
// object.
class LayeredProject {
public:
    // What of the project is built: the two clips always, the text, and
    // the filter on none, the clip below only, or both.
    struct Parts {
        bool text = true;
        int filteredClips = 2;
    };

    LayeredProject();
    // False when a track or the filter could not be made.
    bool build(KYEdit::KYZUEditManager& manager) const { return build(manager, Parts()); }
    bool build(KYEdit::KYZUEditManager& manager, const Parts& parts) const;

private:
    kytest::EffectPackages mPackages;
    std::string mFilter;
};

}  // namespace kybench
