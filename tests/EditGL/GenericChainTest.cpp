// The generic effects of a track drawn as a chain: each active effect one
// pass over the previous one's result, read back against the same
// arithmetic on the CPU; inactive effects cost nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "tests/EditGL/EffectTestTracks.h"
#include "tests/support/GLCallCounter.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::Rgba;
using KYVideoEngine::Core::GLTexture;
using KYVideoEngine::Core::TimeUnit;

namespace {

// Runs a chain of generic effects on a one-colour track and compares the centre pixel with the
// value that expected computes by applying the same steps one after another. A test adds its
// effects either through the track, as a host does, or straight through the track's effect
// manager, and then draws. The other two tests count GL calls: one demands that a chain without an
// active effect hands its input texture on undrawn, the other that a chain stops making textures
// after its first frames.
class GenericChain : public kytest::EffectGLTest {};

// A colour adjustment of one setting, as the host adds it.
struct Step {
    const char* setting;
    float value;
};

// The colour adjustment's arithmetic on one channel (0..1).
float applied(float channel, const Step& step) {
    // Exposure works as a power of two of twice the value: 0.5 gives 2^(0.5 * 2) = 2, so the
    // channel doubles.
    if (std::string(step.setting) == "exposure") return channel * std::pow(2.0f, step.value * 2.0f);
    return channel + step.value;  // brightness
}

// Gives the byte the centre pixel should hold after all steps, in the order of the list; with no
// steps the input comes back unchanged.
uint8_t expected(uint8_t input, const std::vector<Step>& steps) {
    float channel = input / 255.0f;
    // The limit applies after every step, not once at the end, as one pass hands its result to the
    // next in the range 0 to 1. There is no lower limit, so a step with a negative value would
    // need one added.
    for (const Step& step : steps) channel = std::fmin(1.0f, applied(channel, step));
    return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

}  // namespace

TEST_F(GenericChain, EachActiveEffectDrawsOverThePreviousOnesResult) {
    const Step doubled{"exposure", 0.5f};
    const Step lifted{"brightness", 0.2f};
    const Rgba grey{64, 64, 64, 255};
    // The last two chains hold the same steps in both orders, which must differ: from 64, doubling
    // first gives 128 + 51 = 179, lifting first gives (64 + 51) * 2 = 230.
    const std::vector<std::vector<Step>> chains = {
        {}, {doubled}, {lifted}, {doubled, lifted}, {lifted, doubled}};
    for (const std::vector<Step>& chain : chains) {
        SCOPED_TRACE(chain.size() == 2 ? std::string(chain[0].setting) + " then " + chain[1].setting
                                       : std::to_string(chain.size()));
        EditTestProject project(64, 36);
        KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
        KYRenderTrackImpl* track = kytest::windowedTrack(project, 1.0, 0.0, 10.0, group, grey);
        ASSERT_NE(track, nullptr);
        for (const Step& step : chain) {
            // Starts as a failure, so the check for KYZU_ERROR_NONE also proves that the call
            // wrote its result.
            KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
            KYZUGenericEffect* effect = track->addGenericEffect(0, 10.0, -1, &error);
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(error, KYZU_ERROR_NONE);
            ASSERT_TRUE(effect->setFloatAttribute(step.setting, step.value));
        }
        project.drawAt(0.5);
        const uint8_t wanted = expected(grey[0], chain);
        EXPECT_TRUE(kytest::near(project.centre(), Rgba{wanted, wanted, wanted, 255}));
    }
}

TEST_F(GenericChain, WithoutAnActiveEffectTheInputPassesOnWithoutAPass) {
    EditTestProject project(64, 36);
    KYRenderTrackImpl* track = kytest::windowedTrack(project, 1.0, 0.0, 10.0);
    KYGenericEffectManager& manager = *track->genericEffectManager();
    const GLTexture input(project.solid(8, 8, kytest::kRed).textureId(), true);
    const TimeUnit local(1.0, 25.0);

    auto passesOn = [&](const char* what) {
        SCOPED_TRACE(what);
        // Made anew for every case, so it counts the draws of this one render and nothing from the
        // setup.
        kytest::GLCallCounter counter;
        manager.setInputTexture(input);
        manager.render(local);
        EXPECT_EQ(manager.outputTexture(), input);
        EXPECT_EQ(manager.outputTexture().isFlipped(), input.isFlipped());
        EXPECT_TRUE(counter.draws().empty());
    };
    passesOn("no effect");
    // Its ten seconds cover the local time of 1 s, so it is left out for its zero values and not
    // for its time.
    KYGenericEffectImpl* zero = manager.addEffect(0, -1);
    zero->setDuration(10.0);
    passesOn("an all-zero colour adjustment");
    KYGenericEffectImpl* later = manager.addEffect(0, -1);
    later->setFloatAttribute("brightness", 0.5f);
    later->setStartTime(5.0);
    later->setDuration(1.0);
    passesOn("an effect outside its time");
    // The effect now covers 0.5 to 1.5 s, which holds the local time of 1 s; before, it covered 5
    // to 6 s.
    later->setStartTime(0.5);
    manager.render(local);
    EXPECT_NE(manager.outputTexture(), input);
}

TEST_F(GenericChain, AChainMakesNoTextureOnceDrawn) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYRenderTrackImpl* track = kytest::windowedTrack(project, 1.0, 0.0, 10.0, group);
    for (const char* setting : {"brightness", "exposure", "contrast"}) {
        track->addGenericEffect(0, 10.0, -1, nullptr)->setFloatAttribute(setting, 0.1f);
    }
    // Two frames are drawn before counting, so the textures the chain needs already exist; frames
    // 2 to 7 then have to reuse them.
    project.drawAt(0.0);
    project.drawAt(0.04);
    kytest::GLCallCounter counter;
    for (int frame = 2; frame < 8; ++frame) project.drawAt(frame / 25.0);
    EXPECT_EQ(counter.created(kytest::GLCallCounter::Texture), 0u);
}
