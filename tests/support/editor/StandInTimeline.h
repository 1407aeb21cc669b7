#pragma once

namespace kytest {

// What the timeline's stand-in answers for its ruler: the zoom level
// (9, the tool bar's first level, until a test sets another). Any thread
// may read it.
class StandInTimeline {
public:
    static int zoomLevel();
    static void setZoomLevel(int level);
};

}  // namespace kytest
