/*
 * Has one thread choose templates on a CameraTemplateManager while the test's own thread keeps
 * updating it, then checks which choice is in effect. Both templates come from the same
 * description, so only their composition names tell them apart. The thread is joined before the
 * final checks, which therefore read a settled state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Render/Graph/RenderManager.h"
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/Config.h"
#include "tests/support/FakeCamera.h"
#include "tests/support/PlayerTemplates.h"

using namespace KYVideoEngine::Core;

namespace {

// The host chooses templates on its own thread while the rendering thread
// updates: every choice is picked up whole at some update.
TEST(CameraTemplateThreads, ChoicesFromAnotherThreadArePickedUpAtTheNextUpdate) {
    kytest::PlayerTemplates tpl;
    kytest::FakeCamera camera(640, 480);
    CameraTemplateManager cameras(&tpl.root());
    cameras.setCameraProvider(&camera, true);
    const std::string asset = R"({"type": 4, "key": "cam", "name": "#808080", "size": [64, 48]})";
    const std::string layer = R"({"type": 1, "uuid": "cam", "source": "cam", "range": [0, 0, 100]})";
    const std::string extra = R"(, "camera": {"camera_Key": "cam", "filling": 1})";
    Config& first = tpl.load(kytest::oneCompTemplate(0x100, 400, 200, 100, layer, asset, extra));
    Config& second = tpl.load(kytest::oneCompTemplate(0x100, 400, 200, 100, layer, asset, extra));

    std::atomic<int> shown{0};
    std::atomic<bool> done{false};
    std::thread host([&] {
        // The index runs from 0 to 199 and odd values pick the second template, so the last call,
        // with 199, chooses second.
        for (int i = 0; i < 200; ++i) cameras.setTemplate(i % 2 ? &second : &first, [&] { ++shown; });
        done = true;
    });
    int updates = 0;
    while (!done || updates < 5) {
        cameras.update();
        ++updates;
    }
    host.join();
    // A choice made after the loop's last update is still waiting here, so one more update must
    // run before the active config is read.
    cameras.update();
    ASSERT_NE(cameras.activeConfig(), nullptr);
    EXPECT_EQ(cameras.activeConfig()->mainCompName(), second.mainCompName()) << "the last choice stands";
    EXPECT_GE(shown.load(), 1);
    EXPECT_FALSE(cameras.previewLayer()->isEnabled());
}

}  // namespace
