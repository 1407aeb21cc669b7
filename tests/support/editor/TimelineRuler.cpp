/*
 * Owns a timeline view without a window and passes zoom levels and ruler access on to it.
 */
#include "tests/support/editor/TimelineRuler.h"

#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeLineView.h"

namespace kytest {

using KYZUVideoEngine::Cutbench::TrackPainterTimeLine;
using KYZUVideoEngine::Cutbench::TrackTimeLineView;

TimelineRuler::TimelineRuler() : mView(std::make_unique<TrackTimeLineView>()) {}

// Defined here because the unique_ptr needs the complete view type to delete it, and the header
// only declares that type.
TimelineRuler::~TimelineRuler() = default;

void TimelineRuler::setZoomLevel(int level) {
    mView->setZoomLevel(level);
}

TrackPainterTimeLine& TimelineRuler::ruler() const {
    return *mView->ruler();
}

void TimelineRuler::useFirstScale(TrackPainterTimeLine& ruler) {
    ruler.setTicksPerLabel(5);
    ruler.setTickSpacing(20);
    ruler.setSecondsPerLabel(1);
}

}  // namespace kytest
