// A clip exported along each speed curve the editor offers: the numbers
// burnt into the movie's pictures follow the speeds the curve draws, frame
// by frame, and the movie lasts as many frames as the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Render/Edit/KYZUSegmentPath.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/BurntInNumber.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::fixture;

namespace {

constexpr double kRate = 25.0;
// The fixture's length: 200 numbered frames.
constexpr double kMaterial = 8.0;
// Speeds above 1 count ten times over (1.9 is 10x), as the editor sets them.
constexpr double kRange = 10.0;

// The presets of the speed curve editor as it draws them: points in its
// view's pixels, x from 8 to 330 across the clip, y from 8 (10x) through
// 90 (1x) to 172 (0.1x).
struct Preset {
    const char* name;
    std::vector<std::pair<int, int>> points;
};
const Preset kPresets[] = {
    {"custom", {{8, 90}, {90, 90}, {172, 90}, {254, 90}, {330, 90}}},
    {"montage", {{8, 100}, {49, 100}, {172, 39}, {213, 151}, {254, 90}, {330, 90}}},
    {"heroic moments", {{8, 90}, {131, 49}, {150, 131}, {192, 131}, {213, 49}, {330, 90}}},
    {"bullet time", {{8, 49}, {110, 49}, {131, 131}, {172, 131}, {192, 49}, {330, 49}}},
    {"jumper", {{8, 131}, {131, 131}, {172, 49}, {213, 131}, {330, 131}}},
    {"flash forward", {{8, 49}, {131, 49}, {213, 90}, {330, 90}}},
    {"blink out", {{8, 90}, {131, 90}, {213, 49}, {330, 49}}},
};
constexpr int kOneX = 90;

// A point of the curve in the units the editor hands the engine: x from 0
// across the clip, y the speed value (1 on the middle line, 0.9 for each
// half of the plot's 164 pixels).
struct SpeedPoint {
    double x;
    double v;
};

SpeedPoint speedPoint(std::pair<int, int> view) {
    const float half = 82.0f;
    const float step = half / 0.9f;
    return {static_cast<double>(view.first - 8),
            1.0 + (static_cast<double>(half) - (view.second - 8)) / step};
}

// The segments the editor builds: each leaves and enters its points level,
// both handles at the middle x.
KYZUSegmentPath segmentPath(const std::vector<SpeedPoint>& points) {
    KYZUSegmentPath path;
    path.moveTo(static_cast<float>(points[0].x), static_cast<float>(points[0].v));
    for (size_t i = 1; i < points.size(); ++i) {
        const auto middle = static_cast<float>((points[i - 1].x + points[i].x) / 2);
        path.bezierTo(middle, static_cast<float>(points[i - 1].v), middle, static_cast<float>(points[i].v),
                      static_cast<float>(points[i].x), static_cast<float>(points[i].v));
    }
    return path;
}

// The speed the drawing gives at the share p of the clip: the segment's
// cubic solved for x by halving (x grows with its parameter), the value read
// as the engine reads it.
double drawnSpeed(const std::vector<SpeedPoint>& points, double p) {
    const double x = p * points.back().x;
    size_t i = 1;
    while (i + 1 < points.size() && points[i].x < x) ++i;
    const SpeedPoint a = points[i - 1], b = points[i];
    const double xm = (a.x + b.x) / 2;
    const auto cubic = [](double p0, double p1, double p2, double p3, double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    double lo = 0, hi = 1;
    for (int n = 0; n < 60; ++n) {
        const double t = (lo + hi) / 2;
        (cubic(a.x, xm, xm, b.x, t) < x ? lo : hi) = t;
    }
    const double v = cubic(a.v, a.v, b.v, b.v, lo);
    return v > 1 ? 1 + (v - 1) * kRange : v;
}

// The material frame the drawing puts at each frame of a clip of n frames:
// its speeds added up along the clip's time.
std::vector<double> drawnFrames(const std::vector<SpeedPoint>& points, int n) {
    constexpr int kSteps = 32;
    std::vector<double> frames{0.0};
    double at = 0;
    for (int k = 0; k < n; ++k) {
        for (int s = 0; s < kSteps; ++s) at += drawnSpeed(points, (k + (s + 0.5) / kSteps) / n) / kSteps;
        frames.push_back(at);
    }
    return frames;
}

class SpeedCurveExport : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    kytest::TempDir mFolder;
};

}  // namespace

TEST_F(SpeedCurveExport, TheMoviePlaysEachPresetAsDrawnForTheClipsLength) {
    for (const Preset& preset : kPresets) {
        SCOPED_TRACE(preset.name);
        std::vector<SpeedPoint> points;
        for (const auto& view : preset.points) points.push_back(speedPoint(view));
        kytest::ExportTestProject project(128, 32, false);
        // The whole material, from the start.
        KYZUMediaTrack* clip = project.manager().createMediaTrack(
            KYZUResource(KYZUResourceTypeMediaFile, fixture("speed_frame_numbers.mp4")), 0.0, nullptr);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(project.group()->addTrackById(clip->uuid(), 0.0));
        ASSERT_NEAR(clip->duration(), kMaterial, 1e-6);
        clip->setSpeedCurve(segmentPath(points), kRange);
        ASSERT_TRUE(clip->hasSpeedCurve());

        project.manager().setDuration(project.manager().contentMaxTime(false));
        const std::string path = mFolder.file(std::string(preset.name) + ".mp4");
        ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));
        const auto pictures = kytest::FFTestDecoder::decodeVideo(path);
        const auto n = static_cast<int>(pictures.size());
        ASSERT_GT(n, 25);

        // The clip lasts whole frames, the project and the movie as many.
        EXPECT_NEAR(clip->duration() * kRate, n, 1e-6);
        EXPECT_EQ(project.manager().frames(), n);
        const kytest::FFProbe probe(path);
        ASSERT_NE(probe.first("video"), nullptr);
        EXPECT_EQ(probe.first("video")->frames, n);

        // Every picture shows the material frame the drawing puts there,
        // within what one frame of the movie plays.
        const std::vector<double> drawn = drawnFrames(points, n);
        std::vector<int> shown;
        std::vector<int> off;
        for (int k = 0; k < n; ++k) {
            shown.push_back(kytest::burntInNumber(pictures[k]));
            if (std::abs(shown[k] - drawn[k]) > 1.0 + (drawn[k + 1] - drawn[k])) off.push_back(k);
        }
        EXPECT_TRUE(off.empty()) << off.size() << " of " << n << " frames, the first " << off[0] << ": shows "
                                 << shown[off[0]] << ", drawn " << drawn[off[0]];
        // Between points on the 1x line the movie plays a material frame a frame.
        for (size_t i = 1; i < preset.points.size(); ++i) {
            if (preset.points[i - 1].second != kOneX || preset.points[i].second != kOneX) continue;
            const int first = static_cast<int>(std::ceil(n * points[i - 1].x / points.back().x));
            const int last = std::min(n - 1, static_cast<int>(std::floor(n * points[i].x / points.back().x)));
            EXPECT_NEAR(shown[last] - shown[first], last - first, 1) << "from frame " << first;
        }
    }
}
