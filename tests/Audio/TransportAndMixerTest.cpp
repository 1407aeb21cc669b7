// The transport that plays a track's chain (seeks in output time, gain
// ramps, stop, end of input) and the mixer that sums the transports, over
// synthetic sources without read-ahead.
#include <gtest/gtest.h>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioTransportSource.h"
#include "Render/Audio/MixerAudioSource.h"
#include "Render/Audio/ResamplingAudioSource.h"
#include "Render/Audio/SonicAudioSource.h"
#include "tests/support/AudioTestSources.h"

using namespace KYVideoEngine::Audio;
using kytest::FormulaAudioSource;

namespace {

// The value does not depend on position or channel, so any deviation in a test's output comes from
// the gain, the ramps or the summing. The default length is far beyond what these tests play.
FormulaAudioSource constant(float value, int64_t length = 1 << 24) {
    return FormulaAudioSource([value](int64_t, int) { return value; }, length);
}

TEST(AudioTransportSource, APositionInSecondsBecomesASeekAtTheSourcesRate) {
    for (const auto& [rate, expected] :
         {std::pair{44100.0, int64_t{132300}}, std::pair{48000.0, int64_t{144000}}}) {
        SCOPED_TRACE(rate);
        FormulaAudioSource source = FormulaAudioSource::ramp(1 << 24);
        AudioTransportSource transport;
        transport.setSource(&source, 0, nullptr, rate, 2);
        transport.beginPlayback(1024, 44100.0);
        transport.setSpeed(1.5f);
        // Positions are in output time, so the speed set just before counts: 2 s at speed 1.5 is 3
        // s of source, which is sample 132300 at 44100 and 144000 at 48000. Setting the speed
        // after the seek would give another target.
        transport.setPosition(2.0);
        ASSERT_FALSE(source.seeks().empty());
        EXPECT_EQ(source.seeks().back(), expected);
        // Read back in output samples of the stream before the speed change.
        EXPECT_EQ(transport.readPosition(), 132300);
        // The way back divides the speed out again: 132300 / 44100 / 1.5 = 2. The read position is
        // the same for both source rates because it is counted at the output rate.
        EXPECT_NEAR(transport.currentPosition(), 2.0, 1e-9);
    }
}

TEST(AudioTransportSource, TheChainHasARateStageOnlyWithARateToCorrect) {
    FormulaAudioSource source = constant(0.5f);
    AudioTransportSource transport;
    // A source rate of 0 means there is no rate to correct, so no resampler is built, while the
    // speed stage is there in either case.
    transport.setSource(&source, 0, nullptr, 0.0, 2);
    EXPECT_EQ(transport.resampler(), nullptr);
    EXPECT_NE(transport.sonicSource(), nullptr);
    // The read-ahead size of 0 leaves the buffering stage out.
    EXPECT_EQ(transport.bufferingSource(), nullptr);
    transport.setSource(&source, 0, nullptr, 48000.0, 2);
    ASSERT_NE(transport.resampler(), nullptr);
    transport.beginPlayback(512, 44100.0);
    // The ratio is source rate over output rate, so it can only be checked once beginPlayback has
    // supplied the 44100.
    EXPECT_DOUBLE_EQ(transport.resampler()->ratio(), 48000.0 / 44100.0);
    EXPECT_TRUE(transport.sonicSource()->isPrepared());
    // Without a source nothing is stored and blocks are silent.
    transport.setSource(nullptr);
    transport.setSpeed(2.0f);
    EXPECT_EQ(transport.speed(), 1.0f);
    EXPECT_EQ(transport.totalSamples(), 0);
}

TEST(AudioTransportSource, AGainChangeRampsOverTheNextBlockAndStopSilencesAtOnce) {
    FormulaAudioSource source = constant(0.5f);
    AudioTransportSource transport;
    transport.setSource(&source, 0, nullptr, 44100.0, 2);
    transport.beginPlayback(1024, 44100.0);
    AudioBuffer<float> block(2, 1024);
    transport.fillBlock(AudioBlockRequest(block));
    // A prepared transport stays silent until it is started.
    EXPECT_EQ(block.channelPointer(0)[500], 0.0f);
    transport.start();
    transport.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(0)[0], 0.5f);
    EXPECT_EQ(block.channelPointer(1)[1023], 0.5f);
    // The block after a gain change starts at the old gain and moves linearly to the new one:
    // sample 0 is still 0.5, sample 512 is 0.25, and the last is almost 0. Jumping straight to the
    // new gain would be heard as a click.
    transport.setGain(0.0f);
    transport.fillBlock(AudioBlockRequest(block));
    for (int i = 0; i < 1024; i += 31)
        EXPECT_NEAR(block.channelPointer(1)[i], 0.5f * (1.0f - i / 1024.0f), 1e-6f);
    transport.setGain(1.0f);
    transport.fillBlock(AudioBlockRequest(block));
    // The ramp upwards runs the same way: halfway through the block the gain is 0.5, which makes
    // 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(block.channelPointer(0)[512], 0.25f, 1e-6f);
    transport.stop();
    transport.fillBlock(AudioBlockRequest(block));
    // Stopping has no ramp, so even the first sample of the next block is zero.
    for (int i = 0; i < 1024; i += 17) EXPECT_EQ(block.channelPointer(0)[i], 0.0f);
    EXPECT_FALSE(transport.isPlaying());
}

TEST(AudioTransportSource, PlayingOutOfSilenceStartsAtTheGainGiven) {
    FormulaAudioSource source = constant(0.5f);
    AudioTransportSource transport;
    transport.setSource(&source, 0, nullptr, 44100.0, 2);
    transport.beginPlayback(256, 44100.0);
    // The gain changes while nothing is heard, so there is no old level to ramp from. The whole
    // first block, first sample to last, plays at 0.5 * 0.5 = 0.25.
    transport.setGain(0.5f);
    transport.start();
    AudioBuffer<float> block(2, 256);
    transport.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(0)[0], 0.25f);
    EXPECT_EQ(block.channelPointer(0)[255], 0.25f);
}

TEST(AudioTransportSource, TheEndOfTheInputStopsPlaybackAfterItsBlock) {
    FormulaAudioSource source([](int64_t p, int) { return p < 1500 ? 0.5f : 0.0f; }, 1500);
    AudioTransportSource transport;
    transport.setSource(&source, 0, nullptr, 44100.0, 2);
    transport.beginPlayback(1024, 44100.0);
    transport.start();
    AudioBuffer<float> block(2, 1024);
    transport.fillBlock(AudioBlockRequest(block));
    // The first block ends at position 1024, short of the 1500 available.
    EXPECT_FALSE(transport.reachedEnd());
    transport.fillBlock(AudioBlockRequest(block));
    // The tail comes in the block that finds the end.
    EXPECT_EQ(block.channelPointer(0)[400], 0.5f);
    EXPECT_TRUE(transport.reachedEnd());
    EXPECT_FALSE(transport.isPlaying());
    transport.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(0)[0], 0.0f);
    // A seek makes it playable again.
    transport.setPosition(0.0);
    // The end flag must be cleared by the seek, or the transport would stay finished although
    // there is input to play.
    EXPECT_FALSE(transport.reachedEnd());
}

TEST(AudioTransportSource, SettingTheSameSourceRebuildsTheChain) {
    FormulaAudioSource source = constant(0.5f);
    AudioTransportSource transport;
    transport.setSource(&source, 0, nullptr, 44100.0, 2);
    transport.beginPlayback(128, 44100.0);
    EXPECT_EQ(source.preparations(), 1);
    // The same pointer is not taken as "no change": the chain is taken down and rebuilt. The
    // counters on the source show it, with one more release, seek and preparation than after the
    // first connection.
    transport.setSource(&source, 0, nullptr, 44100.0, 2);
    ASSERT_NE(transport.sonicSource(), nullptr);
    // Disconnected (the old chain released) and connected again from 0.
    EXPECT_EQ(source.releases(), 1);
    EXPECT_EQ(source.seeks(), (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(source.preparations(), 2);
    // Built while prepared: prepared at once.
    EXPECT_TRUE(transport.sonicSource()->isPrepared());
}

TEST(MixerAudioSource, SumsItsInputsWithoutClipping) {
    MixerAudioSource mixer;
    mixer.beginPlayback(256, 44100.0);
    AudioBuffer<float> block(2, 256);
    // With no inputs there is nothing to overwrite this sample, so the mixer has to clear the
    // block itself.
    block.writePointer(0)[0] = 5.0f;
    mixer.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(0)[0], 0.0f);

    for (int i = 0; i < 3; ++i) mixer.addInput(new FormulaAudioSource(constant(0.5f)));
    EXPECT_EQ(mixer.inputCount(), 3);
    // The request covers 200 samples from offset 16, so the first and last ones written are 16 and
    // 215. Three inputs of 0.5 make 1.5, which is above full scale and must come out uncut.
    mixer.fillBlock(AudioBlockRequest(&block, 16, 200));
    EXPECT_EQ(block.channelPointer(0)[16], 1.5f);
    EXPECT_EQ(block.channelPointer(1)[215], 1.5f);
    mixer.clearInputs();
    EXPECT_EQ(mixer.inputCount(), 0);
}

TEST(MixerAudioSource, AnInputAddedLateIsPreparedBeforeItsFirstBlock) {
    MixerAudioSource mixer;
    auto* early = new FormulaAudioSource(constant(0.25f));
    mixer.addInput(early);
    // Before playback begins there is no block size or rate to prepare with, so adding an input
    // only stores it. beginPlayback then prepares the inputs already present.
    EXPECT_EQ(early->preparations(), 0);
    mixer.beginPlayback(512, 44100.0);
    EXPECT_EQ(early->preparations(), 1);
    auto* late = new FormulaAudioSource(constant(0.25f));
    mixer.addInput(late);
    // Once the mixer is playing, addInput prepares the newcomer itself with the mixer's own block
    // size and rate.
    EXPECT_EQ(late->preparations(), 1);
    EXPECT_EQ(late->preparedBlockSize(), 512);
    EXPECT_EQ(late->preparedRate(), 44100.0);
    AudioBuffer<float> block(2, 512);
    mixer.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(1)[7], 0.5f);

    // Removing what is no input only releases it.
    FormulaAudioSource stranger = constant(1.0f);
    // This source lives on the stack, so removeInput must not delete it. The two real inputs stay
    // in place.
    mixer.removeInput(&stranger);
    EXPECT_EQ(stranger.releases(), 1);
    EXPECT_EQ(mixer.inputCount(), 2);
    mixer.removeInput(late);
    EXPECT_EQ(mixer.inputCount(), 1);
    EXPECT_TRUE(mixer.hasName("") == false);
}

}  // namespace
