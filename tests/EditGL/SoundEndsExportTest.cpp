// A project whose only clip is a sound file, in each codec and container
// the readers take, set up as the editor sets it up (the project as long as
// its content): the clip is as long as the sound that decodes, and the
// preview's mix and the export both carry the sound to its end and no
// further.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/InterleavedAudio.h"
#include "tests/support/MixReading.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::fixture;

namespace {

constexpr double kAacFrame = 1024.0 / 44100.0;
// Far below the tone, above an encoder's ringing past its end.
constexpr float kAudible = 0.05f;
// A project rate whose frames (20 ms) are shorter than an AAC frame, so
// that a project as long as its content ends within one of the sound.
constexpr int kFps = 50;

struct ExportRow {
    const char* file;
    // Samples of ffmpeg's decode before the readers' first: the priming
    // frame dropped from raw AAC.
    int primingDropped = 0;
};

void PrintTo(const ExportRow& row, std::ostream* out) {
    *out << row.file;
}

// Seconds from the start to the last sample louder than kAudible, taking
// every stride-th sample from the first.
double lastAudibleSeconds(const std::vector<float>& samples, size_t stride, int rate) {
    for (size_t i = samples.size() / stride; i-- > 0;) {
        if (std::fabs(samples[i * stride]) > kAudible) return static_cast<double>(i + 1) / rate;
    }
    return 0.0;
}

struct ManagerDeleter {
    void operator()(KYZUEditManager* manager) const { delete manager; }
};

class SoundEndsExport : public testing::TestWithParam<ExportRow> {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mTarget = kytest::createSolidTexture(64, 36, kytest::Rgba{9, 9, 9, 255});
        KYZUOptions options(64, 36, kFps);
        options.setEnableAudio(true);
        mManager.reset(new KYZUEditManager(options, false, mTarget, -1));
    }
    void TearDown() override {
        mManager.reset();
        if (mTarget) kytest::deleteTexture(mTarget);
    }

    uint32_t mTarget = 0;
    std::unique_ptr<KYZUEditManager, ManagerDeleter> mManager;
    kytest::TempDir mFolder;
};

TEST_P(SoundEndsExport, AProjectOfOneClipLastsAsLongAsItsSound) {
    const ExportRow& row = GetParam();
    const std::string source = fixture(row.file);
    const kytest::FFProbe probe(source);
    ASSERT_TRUE(probe.ok());
    ASSERT_NE(probe.first("audio"), nullptr);
    const int rate = probe.first("audio")->sampleRate;
    const kytest::InterleavedAudio theirs =
        kytest::InterleavedAudio::fromFFmpeg(source, probe.first("audio")->channels);
    ASSERT_GT(theirs.frames(), static_cast<size_t>(rate));
    // Where the tone (the left channel) ends in ffmpeg's decode, on the
    // readers' clock.
    const double soundEnd = lastAudibleSeconds(theirs.samples, static_cast<size_t>(theirs.channels), rate) -
                            static_cast<double>(row.primingDropped) / rate;

    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUAudioTrack* track =
        mManager->createAudioTrack(KYZUResource(KYZUResourceTypeAudioFile, source), 0.0, &error);
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(mManager->addGroupAtIndex(-1)->addTrack(track, 0.0));
    // As the editor's player does before it plays or exports.
    mManager->setDuration(mManager->contentMaxTime(false));
    const double clip = track->duration();
    const KYVideoEngine::Audio::AudioFFmpegReader reader(source.c_str());
    EXPECT_NEAR(clip, static_cast<double>(reader.sampleCount()) / rate, 1e-6);
    EXPECT_NEAR(clip, static_cast<double>(theirs.frames() - static_cast<size_t>(row.primingDropped)) / rate,
                0.035);

    // The preview's mix: sound to the end of the tone, none after the clip.
    KYZUAudioManager& mix = *mManager->audioManager();
    mix.prepare(1024);
    mix.setCurrentTime(0.0);
    const std::vector<float> heard =
        kytest::readLeft(mix, static_cast<int>(std::ceil(clip * 44100 / 1024)) + 8);
    EXPECT_NEAR(lastAudibleSeconds(heard, 1, 44100), soundEnd, kAacFrame);

    const std::string path = mFolder.file("sound.mp4");
    ASSERT_TRUE(mManager->exportVideo(path, 0.25f));
    const kytest::FFProbe exported(path);
    ASSERT_NE(exported.first("audio"), nullptr);
    RecordProperty("clip_seconds", std::to_string(clip));
    RecordProperty("export_audio_seconds", std::to_string(exported.first("audio")->duration));
    EXPECT_NEAR(exported.first("audio")->duration, clip, kAacFrame);
    const kytest::FFTestAudio sound = kytest::FFTestAudio::decode(path);
    ASSERT_EQ(sound.sampleRate, 44100);
    EXPECT_NEAR(lastAudibleSeconds(sound.samples, 1, sound.sampleRate), soundEnd, kAacFrame);
}

INSTANTIATE_TEST_SUITE_P(Files, SoundEndsExport,
                         testing::Values(ExportRow{"sound_ac3.ts"}, ExportRow{"sound_mp2.ts"},
                                         ExportRow{"sound_lame.mp3"}, ExportRow{"sound_tone.opus"},
                                         ExportRow{"sound_aac.aac", 1024}, ExportRow{"sound_aac.m4a"},
                                         ExportRow{"sound_tone.flac"}, ExportRow{"sound_s16.wav"}),
                         [](const testing::TestParamInfo<ExportRow>& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
