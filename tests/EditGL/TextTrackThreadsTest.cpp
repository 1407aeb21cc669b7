// A host sets a text track's attributes on its GUI thread while its render
// thread draws: each frame takes one consistent copy, and the last values
// win.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Render/Edit/effects/KYTextBubbleManager.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"
#include "Render/text/TextBuilder.h"
#include "tests/EditGL/EditTestProject.h"

using namespace KYEdit;

// A second thread rewrites content, font size, tracking and fill colour 200 times while the test
// thread draws, so setters and drawing overlap. After the join one more draw must leave the last
// content in the text builder and no dirty bits.
TEST(TextTrackThreads, AttributesSetWhileFramesDrawArriveWhole) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::EditTestProject project(64, 36);
    auto* track = dynamic_cast<KYTextTrackImpl*>(project.manager().createTextTrack(6.0, nullptr));
    ASSERT_NE(track, nullptr);
    track->setFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    project.manager().addGroupAtIndex(-1)->addTrackById(track->uuid(), 0.0);
    project.drawAt(0.0);

    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 0; i < 200; ++i) {
            track->setContent("T" + std::to_string(i % 7));
            track->setFontSize(static_cast<float>(10 + i % 5));
            track->setTracking(i % 3);
            track->setFillColor({1.0f, 0.0f, static_cast<float>(i % 2), 1.0f});
            (void)track->textAttribute();
            (void)track->width();
        }
        track->setContent("last");
        done = true;
    });
    int frames = 0;
    // At least three frames are drawn even if the host finishes first.
    while (!done.load() || frames < 3) {
        project.drawAt(0.04 * (frames % 25));
        ++frames;
    }
    host.join();
    // This frame starts after the join, so it sees all the values; the loop's last frame may have
    // begun before "last" was set.
    project.drawAt(0.0);
    EXPECT_EQ(track->bubbleManager()->textBuilder()->text(), "last");
    EXPECT_EQ(track->dirtyBits(), 0);
}
