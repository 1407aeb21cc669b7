// An empty project drawn through the edit manager into the host's texture,
// with the host's context current (headless EGL).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYEdit;

namespace {

// Draws small projects into a texture that starts red and reads it back, so the colour found tells
// whether a frame was written. The same draw() also runs the project's queued tasks and frees
// deleted composites, which the later tests follow from one draw to the next. Each manager is a
// local of its test and is gone before TearDown deletes the target texture.
constexpr kytest::Rgba kRed{255, 0, 0, 255};
constexpr kytest::Rgba kBlue{0, 0, 255, 255};

// The size is passed on as given, which lets one test ask for a width of 0.
KYZUOptions projectOptions(int width, int height) {
    KYZUOptions options(width, height, 25);
    options.setEnableAudio(false);
    return options;
}

// Every pixel within 2 of the colour.
::testing::AssertionResult allPixels(const std::vector<uint8_t>& pixels, kytest::Rgba colour) {
    // Stops at the first channel that is off by more than 2: for a wanted 0, a 2 passes and a 3
    // fails. Dividing by 4 turns the byte offset into a pixel index, so byte 280 is reported as
    // pixel 70. An empty vector has no pixel to differ and succeeds.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(pixels[i + c]) - int(colour[c])) > 2) {
                return ::testing::AssertionFailure() << "pixel " << i / 4 << " channel " << c << " is "
                                                     << int(pixels[i + c]) << ", not " << int(colour[c]);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class EditDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        // No test sets red as its background, so red found later means that nothing was drawn over
        // it.
        mTarget = kytest::createSolidTexture(64, 36, kRed);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when mTarget is still 0.
        if (mTarget != 0) kytest::deleteTexture(mTarget);
    }

    uint32_t mTarget = 0;
};

}  // namespace

TEST_F(EditDraw, AnEmptyProjectDrawsItsBackgroundIntoTheHostsTexture) {
    KYZUEditManager manager(projectOptions(64, 36), false, mTarget, -1);
    manager.setBackgroundColor(KYZUColor{0, 0, 1, 1});
    manager.setDurationInFrame(10);
    manager.setCurrentFrame(3);
    manager.draw();
    EXPECT_TRUE(allPixels(kytest::readTexturePixels(mTarget, 64, 36), kBlue));

    // Between begin and end the framebuffer that holds the frame is bound.
    const uint32_t before = kytest::boundFramebuffer();
    manager.beginReadContent();
    EXPECT_NE(kytest::boundFramebuffer(), before);
    EXPECT_TRUE(allPixels(kytest::readPixels(64, 36), kBlue));
    manager.endReadContent();
    EXPECT_EQ(kytest::boundFramebuffer(), before);
    // An end without a begin must leave the binding as it is.
    manager.endReadContent();
    EXPECT_EQ(kytest::boundFramebuffer(), before);
}

TEST_F(EditDraw, TheOutputTextureCanBeChangedAfterTheFirstFrame) {
    KYZUEditManager manager(projectOptions(64, 36), false, mTarget, -1);
    manager.setBackgroundColor(KYZUColor{0, 0, 1, 1});
    manager.draw();
    const uint32_t second = kytest::createSolidTexture(64, 36, kRed);
    manager.setOutputTexture(static_cast<int>(second));
    // A new colour for the second frame tells the two apart: green must reach only the new
    // texture, while the first one keeps its blue.
    manager.setBackgroundColor(KYZUColor{0, 1, 0, 1});
    manager.draw();
    EXPECT_TRUE(allPixels(kytest::readTexturePixels(second, 64, 36), kytest::Rgba{0, 255, 0, 255}));
    EXPECT_TRUE(allPixels(kytest::readTexturePixels(mTarget, 64, 36), kBlue));
    kytest::deleteTexture(second);
}

TEST_F(EditDraw, AProjectWithoutSizeDrawsAndBindsNothing) {
    KYZUEditManager manager(projectOptions(0, 36), false, mTarget, -1);
    manager.setBackgroundColor(KYZUColor{0, 0, 1, 1});
    int ran = 0;
    // Shows that draw() still runs the queue when the project has no area to draw.
    manager.internal()->postTask([&] { ++ran; });
    manager.draw();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(allPixels(kytest::readTexturePixels(mTarget, 64, 36), kRed));
    const uint32_t before = kytest::boundFramebuffer();
    manager.beginReadContent();
    EXPECT_EQ(kytest::boundFramebuffer(), before);
    manager.endReadContent();
    EXPECT_EQ(kytest::boundFramebuffer(), before);
}

TEST_F(EditDraw, ATaskFromAnotherThreadRunsOnceAtTheStartOfTheNextDraw) {
    KYZUEditManager manager(projectOptions(64, 36), false, mTarget, -1);
    manager.setBackgroundColor(KYZUColor{0, 0, 1, 1});
    KYEditManagerInternal* project = manager.internal();
    std::atomic<int> runs{0};
    kytest::Rgba seen{};
    // Starts as true, so the check for false below also fails if the task never ran.
    bool lockFree = true;
    std::thread poster([&] {
        project->postTask([&] {
            ++runs;
            // Before the frame is drawn, under the draw lock: no host edit
            // runs meanwhile.
            const std::vector<uint8_t> corner = kytest::readTexturePixels(mTarget, 1, 1);
            seen = kytest::Rgba{corner[0], corner[1], corner[2], corner[3]};
            // tryWait must fail, since the draw holds the semaphore while tasks run. If it does
            // succeed, the signal gives the unit back, so that the probe leaves the count
            // unchanged.
            lockFree = project->drawSemaphore()->tryWait();
            if (lockFree) project->drawSemaphore()->signal(1);
        });
    });
    // Joined before the draw, so the zero below shows that posting only queues the task.
    poster.join();
    EXPECT_EQ(runs.load(), 0);
    manager.draw();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(seen, kRed);
    EXPECT_FALSE(lockFree);
    EXPECT_TRUE(allPixels(kytest::readTexturePixels(mTarget, 64, 36), kBlue));
    // A second draw shows that a task leaves the queue once it has run.
    manager.draw();
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(EditDraw, ATaskThatPostsATaskRunsItAtTheFollowingDraw) {
    KYZUEditManager manager(projectOptions(64, 36), false, mTarget, -1);
    KYEditManagerInternal* project = manager.internal();
    std::vector<int> order;
    // Task 3 is posted while the first draw is running the queue, so it waits for the second draw,
    // behind task 2. A task that posts itself again therefore cannot keep one draw from ending.
    project->postTask([&] {
        order.push_back(1);
        project->postTask([&] { order.push_back(3); });
    });
    project->postTask([&] { order.push_back(2); });
    manager.draw();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    manager.draw();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(EditDraw, ADeletedCompositeIsGoneAtOnceAndFreedAtTheNextDraw) {
    KYZUEditManager manager(projectOptions(64, 36), false, mTarget, -1);
    KYZUComposite* child = manager.createComposite(16, 16, 5, nullptr);
    ASSERT_NE(child, nullptr);
    // Copied before the deletion, because `child` must not be read once the draw has freed it.
    const std::string id = child->uuid();
    ZuEditRender* root = manager.internal()->renderManager();
    ASSERT_NE(root->findComp(id), nullptr);
    manager.deleteComposite(id);
    EXPECT_EQ(manager.composite(id), nullptr);
    // The manager no longer finds the composite, but the render tree keeps it until the next draw.
    EXPECT_NE(root->findComp(id), nullptr);
    manager.draw();
    EXPECT_EQ(root->findComp(id), nullptr);
    // One left for the project's own release.
    manager.createComposite(int64_t{3}, nullptr);
}

TEST_F(EditDraw, TasksLeftAtTheEndRunWhenTheProjectGoes) {
    // Declared outside the block, because the tasks write to it while the manager is being
    // destroyed.
    std::vector<int> order;
    {
        KYZUEditManager manager(projectOptions(64, 36), false, mTarget, -1);
        KYEditManagerInternal* project = manager.internal();
        project->postTask([&] {
            order.push_back(1);
            project->postTask([&] { order.push_back(2); });
        });
    }
    // Unlike a draw, the release also runs the task posted by a running task, as no later draw
    // would pick it up.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
