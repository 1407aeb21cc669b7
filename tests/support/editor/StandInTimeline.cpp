/*
 * Holds one process-wide zoom level in an atomic; a level set by one test stays for the next in
 * the same process.
 */
#include "tests/support/editor/StandInTimeline.h"

#include <atomic>

namespace kytest {

namespace {

std::atomic<int> gZoomLevel{9};

}  // namespace

int StandInTimeline::zoomLevel() {
    return gZoomLevel.load();
}

void StandInTimeline::setZoomLevel(int level) {
    gZoomLevel.store(level);
}

}  // namespace kytest
