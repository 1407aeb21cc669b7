// Clips at another frame rate than the project's: each frame of the movie
// shows the clip's frame whose time is the latest at or before its own, read
// from the number burnt into every picture of the clip, so that no frame is
// repeated or skipped but where the two rates make it so.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/BurntInNumber.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::ExportTestProject;
using kytest::fixture;

namespace {

constexpr int64_t kProjectRate = 25;
// Three seconds of the project.
constexpr int kFrames = 75;

class FrameRateMapping : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    kytest::TempDir mFolder;
};

}  // namespace

TEST_F(FrameRateMapping, EachFrameShowsTheClipsLatestFrameAtOrBeforeIt) {
    struct Case {
        const char* fixture;
        // The clip's rate: num / den frames a second.
        int64_t num;
        int64_t den;
    } cases[] = {
        {"frame_numbers_60.mp4", 60, 1},          {"frame_numbers_60_fine.mp4", 60, 1},
        {"frame_numbers_29.97.mp4", 30000, 1001}, {"frame_numbers_30.mp4", 30, 1},
        {"frame_numbers_50.mp4", 50, 1},          {"frame_numbers_25.mp4", 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ExportTestProject project(128, 32, false);
        project.manager().setDuration(kFrames / static_cast<double>(kProjectRate));
        ASSERT_NE(project.addMediaTrack(fixture(c.fixture)), nullptr);
        const std::string movie = mFolder.file(std::string(c.fixture));
        ASSERT_TRUE(project.manager().exportVideo(movie, 0.25f));

        const std::vector<kytest::FFTestDecoder::Picture> pictures =
            kytest::FFTestDecoder::decodeVideo(movie);
        ASSERT_EQ(pictures.size(), static_cast<size_t>(kFrames));
        std::vector<int> wrong;
        for (int frame = 0; frame < kFrames; ++frame) {
            // The clip's frame k begins at k * den / num s; the movie's frame
            // at frame / 25 s: k = floor(frame * num / (25 * den)), in whole
            // numbers.
            const int64_t expected = frame * c.num / (kProjectRate * c.den);
            if (kytest::burntInNumber(pictures[static_cast<size_t>(frame)]) != expected)
                wrong.push_back(frame);
        }
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " frames show another picture, the first "
                                   << (wrong.empty() ? -1 : wrong.front()) << ": "
                                   << (wrong.empty() ? -1 : kytest::burntInNumber(pictures[wrong.front()]));
    }
}
