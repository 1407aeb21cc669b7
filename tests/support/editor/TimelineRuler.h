#pragma once

#include <memory>

namespace KYZUVideoEngine::Cutbench {
class TrackPainterTimeLine;
class TrackTimeLineView;
}  // namespace KYZUVideoEngine::Cutbench

namespace kytest {

// A ruler view of the timeline for tests that have no main window: the
// clip controller manager converts frames and answers its zoom level
// through it while it lives.
class TimelineRuler {
public:
    TimelineRuler();
    ~TimelineRuler();
    TimelineRuler(const TimelineRuler&) = delete;
    TimelineRuler& operator=(const TimelineRuler&) = delete;

    void setZoomLevel(int level);
    KYZUVideoEngine::Cutbench::TrackPainterTimeLine& ruler() const;

    // The ruler's scale before any zoom level: 5 ticks of 20 pixels a
    // second, 4 pixels a frame at 25 frames a second.
    static void useFirstScale(KYZUVideoEngine::Cutbench::TrackPainterTimeLine& ruler);

private:
    std::unique_ptr<KYZUVideoEngine::Cutbench::TrackTimeLineView> mView;
};

}  // namespace kytest
