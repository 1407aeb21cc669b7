// A host's editing thread sets and clears the crop of a filtered media
// track (a still larger than every crop) while its drawing thread draws:
// each frame takes one crop whole, so the driver refuses no call, and every
// frame shows the track's picture, filtered, at the size of one crop the
// host set (or at the still's own), centred where the track stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "Render/Edit/KYZUFilterEffect.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/GLDebugOutput.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::Rgba;

namespace {

constexpr int kProjectWidth = 96;
constexpr int kProjectHeight = 64;
constexpr int kStillWidth = 80;
constexpr int kStillHeight = 48;

struct Crop {
    int width;
    int height;
    // Moves the still within the crop: only leftwards and upwards, so the
    // still covers every crop whole.
    float tx;
    float ty;
};

// The crops the host sets in turn; 0 x 0 clears the crop.
constexpr Crop kCrops[] = {{0, 0, 0.0f, 0.0f},    {40, 24, 0.0f, 0.0f},   {64, 40, -6.0f, -4.0f},
                           {0, 0, 0.0f, 0.0f},    {24, 16, -10.0f, 0.0f}, {72, 44, 0.0f, 0.0f},
                           {40, 24, -2.0f, -2.0f}};

bool differs(const uint8_t* pixel, Rgba colour, int tolerance) {
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(pixel[c]) - int(colour[c])) > tolerance) return true;
    }
    return false;
}

// What one frame showed of the track: the box of the pixels that are not
// the background, and whether every pixel inside it is the filtered still.
struct Shown {
    int left = kProjectWidth;
    int bottom = kProjectHeight;
    int right = -1;
    int top = -1;
    int strayPixels = 0;

    int width() const { return right < left ? 0 : right - left + 1; }
    int height() const { return top < bottom ? 0 : top - bottom + 1; }
};

Shown shownTrack(const std::vector<uint8_t>& pixels, Rgba background, Rgba picture) {
    Shown shown;
    for (int y = 0; y < kProjectHeight; ++y) {
        for (int x = 0; x < kProjectWidth; ++x) {
            if (!differs(&pixels[(static_cast<size_t>(y) * kProjectWidth + x) * 4], background, 8)) continue;
            shown.left = std::min(shown.left, x);
            shown.right = std::max(shown.right, x);
            shown.bottom = std::min(shown.bottom, y);
            shown.top = std::max(shown.top, y);
        }
    }
    for (int y = shown.bottom; y <= shown.top; ++y) {
        for (int x = shown.left; x <= shown.right; ++x) {
            if (differs(&pixels[(static_cast<size_t>(y) * kProjectWidth + x) * 4], picture, 3))
                ++shown.strayPixels;
        }
    }
    return shown;
}

}  // namespace

TEST(MediaCropThreads, ACropSetWhileAFilteredTrackDrawsLandsWholeInAFrame) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::GLDebugOutput debugOutput;
    if (!debugOutput.available()) GTEST_SKIP() << "the GL driver has no debug output";
    EditTestProject project(kProjectWidth, kProjectHeight);
    project.drawAt(0.0);
    const Rgba background = project.centre();
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUMediaTrack* track = project.manager().createMediaTrack(
        project.solid(kStillWidth, kStillHeight, kytest::kRed), 10.0, &error);
    ASSERT_NE(track, nullptr);
    project.manager().addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    kytest::EffectPackages packages;
    kytest::PackageTemplate green;
    green.colour = "#00FF00";
    KYZUFilterEffect* filter = track->addFilterEffect(
        KYZUResource(KYZUResourceTypeFilter, packages.filter(green)), 10.0, -1, &error);
    ASSERT_NE(filter, nullptr);
    filter->setAlpha(0.5f);
    project.drawAt(0.0);
    const Rgba picture = project.centre();
    ASSERT_FALSE(kytest::near(picture, kytest::kRed)) << "the filter shows";
    ASSERT_FALSE(kytest::near(picture, background));

    std::set<std::pair<int, int>> cropSizes{{kStillWidth, kStillHeight}};
    for (const Crop& crop : kCrops) {
        if (crop.width > 0) cropSizes.insert({crop.width, crop.height});
    }
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int round = 0; !done.load(); ++round) {
            const Crop& crop = kCrops[round % std::size(kCrops)];
            track->setCrop(crop.width, crop.height, KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, crop.tx, crop.ty});
            std::this_thread::yield();
        }
    });
    std::set<std::pair<int, int>> seen;
    std::ostringstream wrong;
    int wrongFrames = 0;
    for (int frame = 0; frame < 240; ++frame) {
        project.drawAt((frame % 200) * 0.04);
        const Shown shown = shownTrack(project.pixels(), background, picture);
        const std::pair<int, int> size{shown.width(), shown.height()};
        seen.insert(size);
        // The track stands at the project's centre, its anchor at its
        // picture's centre.
        const bool centred =
            shown.left + shown.right + 1 == kProjectWidth && shown.bottom + shown.top + 1 == kProjectHeight;
        if (cropSizes.count(size) && centred && shown.strayPixels == 0) continue;
        if (++wrongFrames <= 5) {
            wrong << "frame " << frame << ": " << shown.width() << " x " << shown.height() << " at ("
                  << shown.left << ", " << shown.bottom << "), " << shown.strayPixels
                  << " pixels not the picture\n";
        }
    }
    done = true;
    host.join();
    EXPECT_EQ(wrongFrames, 0) << wrong.str();
    EXPECT_TRUE(debugOutput.errors().empty()) << debugOutput.errorText();
    EXPECT_GE(seen.size(), 2u) << "the frames met more than one crop";
}
