// A host sets faces, points and choke values from its GUI thread while its
// render thread draws: the setters and the draws share each effect's state
// through the effect's own lock (this test runs under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Render/Effects/EdgeChokerEffect.h"
#include "Render/Effects/FaceLandmarkDisplay.h"
#include "Render/Effects/FaceReshapeEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

// Keeps three effects on one layer busy from two threads: a host thread loops over their setters
// and getters while the test's thread renders each effect for 12 frames. Rendering stays on the
// test's thread, and the host thread makes no draw calls. The atomic flag ends the host loop, and
// the join comes before the effects and the point list that the lambda captured by reference go
// out of scope.
TEST(FaceEffectsThreads, SettersWhileFramesDraw) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::EffectFixture fixture(16, 16);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 16, 16);
    const GLTexture input = fixture.texture(kytest::solidPicture(16, 16, {100, 150, 200, 255}));
    FaceReshapeEffect reshape(layer);
    FaceLandmarkDisplay landmarks(layer);
    EdgeChokerEffect choker(layer);
    std::vector<float> face(136);
    for (size_t i = 0; i < face.size(); ++i) face[i] = static_cast<float>(i % 16);

    std::atomic<bool> drawing{true};
    std::thread host([&] {
        for (int i = 0; drawing.load(); ++i) {
            reshape.clearFaces();
            // The length cycles through 136, 116 and 96 floats, so successive faces differ in size
            // while frames are drawn.
            reshape.addFace(face.data(), face.size() - static_cast<size_t>(i % 3) * 20);
            reshape.setEyeEnlargeStrength(static_cast<float>(i % 5) * 0.2f);
            reshape.setFaceSlimStrength(static_cast<float>(i % 4) * 0.25f);
            landmarks.setLandmarks(face.data(), face.size() - static_cast<size_t>(i % 4) * 2);
            landmarks.setPointSize(static_cast<float>(i % 6 + 1));
            choker.setWidth(static_cast<float>(i % 4));
            choker.setRect(0, static_cast<float>(i % 2), 0, 0);
            reshape.faceCount();
            choker.width();
        }
    });
    for (int frame = 0; frame < 12; ++frame) {
        // EXPECT lets the test run on after a failure; an early return here would skip the join,
        // and destroying a joinable std::thread ends the process.
        EXPECT_EQ(fixture.render(reshape, input, frame).width(), 16);
        EXPECT_EQ(fixture.render(landmarks, input, frame).width(), 16);
        EXPECT_EQ(fixture.render(choker, input, frame).width(), 16);
    }
    drawing.store(false);
    host.join();
}

}  // namespace
