// A host sets the blur, the keys, the matte and the face beauty from its GUI
// thread while its render thread draws them: the setters and the draws
// share each effect's values through its own lock (this test runs under
// ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "Render/Core/Color.h"
#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/Effects/MultipleColorKeyEffect.h"
#include "Render/Effects/TrackMatteEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

// Draws the effect for some frames while another thread runs set(i) in a loop.
void drawWhileSetting(kytest::EffectFixture& fixture, RenderEffect& effect,
                      const std::function<void(int)>& set) {
    const GLTexture input = fixture.texture(kytest::solidPicture(16, 16, {100, 200, 50, 255}), false, true);
    std::atomic<bool> drawing{true};
    std::thread host([&] {
        for (int i = 0; drawing.load(); ++i) set(i);
    });
    for (int frame = 0; frame < 12; ++frame) EXPECT_EQ(fixture.render(effect, input, frame).width(), 16);
    drawing.store(false);
    host.join();
}

TEST(EffectSettersThreads, SettersWhileFramesDraw) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::EffectFixture fixture(16, 16);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 16, 16);

    GaussianBlurEffect blur(layer);
    drawWhileSetting(fixture, blur, [&](int i) {
        blur.setRadius(float(i % 4));
        blur.setColor(i % 3 == 0 ? Color(1, 0, 0, 1) : Color(-1, -1, -1, -1));
        blur.radius();
    });

    ChromaKeyEffect chroma(layer);
    drawWhileSetting(fixture, chroma, [&](int i) {
        chroma.setKeyColor(Color(0, 1, float(i % 2), 1));
        chroma.setSimilarity(float(100 + i % 300));
        chroma.setEdgeThin(float(i % 3));
        chroma.setEdgeFeather(i % 2);
        chroma.keyChroma();
    });

    MultipleColorKeyEffect keys(layer);
    drawWhileSetting(fixture, keys, [&](int i) {
        keys.setKeyColors(std::vector<Color>(size_t(i % 4), Color(0, 0, 1, 1)));
        keys.setSpillReduce(float(i % 500));
        keys.setEdgeFeather(i % 3);
        keys.keyColors();
    });

    TrackMatteEffect matte(layer);
    const std::string white = std::string(KY_FIXTURE_DIR) + "/matte_white.png";
    const std::string black = std::string(KY_FIXTURE_DIR) + "/matte_black.png";
    drawWhileSetting(fixture, matte, [&](int i) {
        if (i % 64 == 0) matte.setMattePath(i % 128 == 0 ? white : black);
        matte.setMatteType(i % 4);
        matte.mattePath();
    });

    FaceTouch beauty(layer);
    drawWhileSetting(fixture, beauty, [&](int i) {
        beauty.setBlur(float(i % 4));
        beauty.setWhiten(float(i % 2) * 50);
        beauty.setSkinHue(0.05f);
        beauty.programKey();
    });
}

}  // namespace
