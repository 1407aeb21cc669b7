// A host sets the reflection's values from its GUI thread while its render
// thread draws: each frame takes one copy of them under the effect's own
// lock (this test runs under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Render/Core/Color.h"
#include "Render/Effects/Reflect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

TEST(ReflectThreads, SettersWhileFramesDraw) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::EffectFixture fixture(16, 16);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 16, 16);
    const GLTexture input = fixture.texture(kytest::solidPicture(16, 16, {100, 150, 200, 255}));
    Reflect effect(layer);
    std::atomic<bool> drawing{true};
    std::thread host([&] {
        for (int i = 0; drawing.load(); ++i) {
            effect.setFloorPosition(Vec2(0.0f, static_cast<float>(8 + i % 9)));
            effect.setAngle(static_cast<float>(i % 7));
            effect.setSkew(static_cast<float>(i % 30));
            effect.setTintColor(Color(1.0f, (i % 2) * 1.0f, 0.5f, 1.0f));
            effect.setOpacity(static_cast<float>(50 + i % 50));
            effect.setBlurType(1 + i % 2);
            effect.setBlurAmount(static_cast<float>(i % 3) * 5.0f);
            effect.setBlurFalloff(0.5f);
            effect.setBlendStyle(1 + i % 3);
            effect.isAnimated();
        }
    });
    for (int frame = 0; frame < 16; ++frame) {
        layer->bounds().reset();
        const kytest::RgbaImage out = fixture.render(effect, input, frame);
        EXPECT_GE(out.width(), 16);
    }
    drawing.store(false);
    host.join();
    EXPECT_FALSE(effect.isAnimated());
}

}  // namespace
