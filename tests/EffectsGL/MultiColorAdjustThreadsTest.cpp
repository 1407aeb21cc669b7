// A host sets the colour adjustment from its GUI thread while its render
// thread draws: the setters and the draws share the effect's state through
// its own lock (this test runs under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Render/Effects/MultiColorAdjustEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;
using Adjust = MultiColorAdjustEffect;

namespace {

TEST(MultiColorAdjustThreads, SettersWhileFramesDraw) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::EffectFixture fixture(16, 16);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 16, 16);
    const GLTexture input = fixture.texture(kytest::solidPicture(16, 16, {100, 150, 200, 255}));
    Adjust effect(layer);
    effect.setSetting(Adjust::Contrast, 0.2f);
    std::atomic<bool> drawing{true};
    std::thread host([&] {
        const Adjust::Settings bits[] = {Adjust::Saturation, Adjust::Hue, Adjust::Exposure, Adjust::Sharpen};
        for (int i = 0; drawing.load(); ++i) {
            effect.setSetting(bits[i % 4], (i % 3) * 0.25f);
            effect.settingValue(bits[(i + 1) % 4]);
            effect.activeSettings();
        }
    });
    for (int frame = 0; frame < 24; ++frame) {
        const kytest::RgbaImage out = fixture.render(effect, input, frame);
        EXPECT_EQ(out.width(), 16);
    }
    drawing.store(false);
    host.join();
    EXPECT_TRUE(effect.isApplicable());
}

}  // namespace
