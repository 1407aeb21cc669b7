// The hand-off of pictures and sound blocks between the drawing thread and
// the export's encoding worker.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/FFProbe.h"
#include "tests/support/TempDir.h"

using kytest::ExportCalls;
using kytest::ExportTestProject;

// Exports a one-second project twice, once to the end and once cancelled from the export callback.
// Each project holds a video clip and a sound track, so both kinds of data go to the encoder.
TEST(ExportThreads, FramesPassToTheEncoderAndCancelDrainsTheQueue) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::TempDir folder;
    struct Case {
        const char* name;
        int cancelAt;
        bool result;
        int64_t frames;  // in the movie; -1 for none
    } cases[] = {{"whole.mp4", -1, true, 25}, {"cancelled.mp4", 7, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportTestProject project(64, 36, false, true, true);
        project.manager().setDuration(1.0);
        project.addMediaTrack(kytest::fixture("track_red_then_blue.mp4"));
        ASSERT_NE(project.addAudioTrack(kytest::fixture("export_tone.wav")), nullptr);
        ExportCalls calls(c.cancelAt);
        project.manager().setExportVideoCallback(calls.callback());
        const std::string path = folder.file(c.name);

        EXPECT_EQ(project.manager().exportVideo(path, 0.25f), c.result);

        // The cancelling call counts too: calls 0 to 7 make the 8 expected. A whole run makes 27
        // calls for a movie of 25 frames, so the movie's own count is checked separately, from the
        // finished file.
        EXPECT_EQ(calls.seen.size(), c.cancelAt < 0 ? 27u : 8u) << "every frame drawn, or up to the cancel";
        if (c.frames < 0) {
            // The frames queued at the cancel drain; nothing is kept.
            EXPECT_FALSE(std::filesystem::exists(path));
            // A cancelled export leaves no file, so the probe below would have nothing to read.
            continue;
        }
        const kytest::FFProbe probe(path);
        ASSERT_NE(probe.first("video"), nullptr);
        EXPECT_EQ(probe.first("video")->frames, c.frames);
        EXPECT_NE(probe.first("audio"), nullptr);
    }
}
