// Faults that a host meets when it edits a project while frames draw and
// sound plays, one case each: a failure reported as success, a broken picture
// after a seek, a draw that takes minutes, a class defined twice and a
// process that ends. None of them may happen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/SonicAudioSource.h"
#include "Render/Core/Semaphore.h"
#include "Render/Core/SemaphoreLock.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/DirectionalBlurEffect.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Media/FFMediaWriter.h"
#include "Render/Media/FFVideoReader.h"
#include "tests/support/AudioTestSources.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransportStreamCuts.h"

using namespace KYVideoEngine::Core;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

std::vector<kytest::RgbaImage> decodedPictures(const std::string& path) {
    std::vector<kytest::RgbaImage> pictures;
    FFVideoReader reader(path, 2);
    while (reader.decodeNextFrame())
        pictures.push_back(kytest::RgbaImage::fromFrame(reader.convertedFrame()));
    return pictures;
}

bool holds(const std::vector<kytest::RgbaImage>& pictures, const kytest::RgbaImage& picture) {
    for (const kytest::RgbaImage& candidate : pictures) {
        if (candidate.meanAbsDiff(picture) == 0.0) return true;
    }
    return false;
}

// A transport stream cut off at one of the cut points of its packets: every
// frame it announces, sought from afar, shows a picture of the whole file
// (never one the cut broke), and its last one the last picture that decodes.
void expectCutStreamSeeksShowWholePictures(const std::string& whole) {
    SCOPED_TRACE(whole);
    const kytest::TransportStreamCuts cuts(whole);
    ASSERT_TRUE(cuts.ok());
    const std::vector<kytest::RgbaImage> wholePictures = decodedPictures(whole);
    kytest::TempDir dir;
    for (const kytest::TransportStreamCuts::Cut& cut : cuts.cuts()) {
        SCOPED_TRACE(cut.mName);
        const std::string path = cuts.write(cut, dir.file("cut.ts"));
        const std::vector<kytest::RgbaImage> cutPictures = decodedPictures(path);
        ASSERT_FALSE(cutPictures.empty());
        FFVideoReader probe(path, 2);
        const int64_t announced = probe.metadata().mFrameCount;
        const double fps = probe.metadata().mFrameRate;
        ASSERT_GT(announced, 1);
        for (int64_t frame = 0; frame < announced; ++frame) {
            FFVideoReader reader(path, 2);
            reader.seekTo(TimeUnit(static_cast<double>(frame) / fps, 90000.0));
            ASSERT_TRUE(reader.current()->mHasFrame) << frame;
            const kytest::RgbaImage shown = kytest::RgbaImage::fromFrame(reader.convertedFrame());
            EXPECT_TRUE(holds(wholePictures, shown)) << "frame " << frame;
            if (frame == announced - 1) {
                EXPECT_EQ(shown.meanAbsDiff(cutPictures.back()), 0.0);
            }
        }
    }
}

using Case = std::pair<const char*, std::function<void()>>;

const Case kCases[] = {
    {"a writer whose header was never written reports a failed finish",
     [] {
         kytest::TempDir dir;
         // A path below a plain file cannot be opened.
         FFMediaWriter writer(dir.write("file.txt", "x") + "/out.mp4");
         ASSERT_TRUE(writer.addVideoStream(64, 36, 25, nullptr));
         EXPECT_FALSE(writer.open());
         EXPECT_NE(writer.finish(), 0);
         FFMediaWriter unopened(dir.file("never.mp4"));
         ASSERT_TRUE(unopened.addVideoStream(64, 36, 25, nullptr));
         EXPECT_NE(unopened.finish(), 0);
         EXPECT_FALSE(std::filesystem::exists(dir.file("never.mp4")));
     }},
    {"a transport stream cut off shows no broken picture after a seek",
     [] {
         // The cuts fall inside a picture of the middle and inside the
         // keyframe after it, wherever x264 on one thread or on four put them.
         for (const char* file : {"table_h264.ts", "table_h264_threads4.ts"})
             expectCutStreamSeeksShowWholePictures(fixture(file));
     }},
    {"a directional blur's length from a file is bounded, with one warning",
     [] {
         kytest::LogCapture log;
         kytest::GraphTestTemplate folder;
         folder.writeData("blur.json", "[[90, 1e9], [90, 5e5], [90, 12]]");
         DirectionalBlurEffect blur(nullptr);
         blur.load(kytest::parseJson(R"({"data": "blur.json"})"), &folder.config());
         LayerBounds bounds;
         bounds.init(Vec2i(1920, 1080));
         EXPECT_TRUE(blur.expandBounds(bounds, 0));
         const int grown = 2 * static_cast<int>(DirectionalBlurEffect::kMaxLength);
         EXPECT_EQ(bounds.mSize, Vec2i(1920 + grown, 1080 + grown));
         blur.update(TimeUnit(int64_t{1}, 25.0));
         EXPECT_EQ(blur.length(), DirectionalBlurEffect::kMaxLength);
         blur.update(TimeUnit(int64_t{2}, 25.0));
         EXPECT_EQ(blur.length(), 12.0f);
         EXPECT_EQ(log.count("ADBE Motion Blur: blur length"), 1u);
     }},
    {"one lock class holds a semaphore for the frame cache and the templates",
     [] {
         size_t declared = 0;
         for (const auto& entry :
              std::filesystem::recursive_directory_iterator(std::string(KY_SOURCE_DIR) + "/Render")) {
             if (entry.path().extension() != ".h") continue;
             std::ifstream in(entry.path());
             const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
             if (text.find("class SemaphoreLock ") != std::string::npos) ++declared;
         }
         EXPECT_EQ(declared, 1u);
         Semaphore semaphore(1, 1);
         {
             SemaphoreLock lock(semaphore);
             EXPECT_FALSE(semaphore.tryWait());
             lock.unlock();
             EXPECT_TRUE(semaphore.tryWait());
             EXPECT_TRUE(semaphore.signal(1));
         }
         { SemaphoreLock lock(semaphore); }
         EXPECT_TRUE(semaphore.tryWait());
     }},
    {"a pitch change while the sound plays keeps it playing",
     [] {
         kytest::FormulaAudioSource input(
             [](int64_t p, int) {
                 return static_cast<float>(0.5 * std::sin(2.0 * M_PI * 441.0 * p / 44100.0));
             },
             int64_t{1} << 40);
         KYVideoEngine::Audio::SonicAudioSource stage(&input, false, 2);
         stage.beginPlayback(2300, 44100.0);
         KYVideoEngine::Audio::AudioBuffer<float> block(2, 2300);
         const float pitches[] = {1.3f, 0.7f, 1.9f, 0.55f, 1.15f, 1.0f};
         float peak = 0.0f;
         for (int b = 0; b < 1000; ++b) {
             // As a host's slider moves it: a new pitch every seventh block.
             if (b % 7 == 0) stage.setPitch(pitches[(b / 7) % 6]);
             if (b % 50 == 0) stage.setSpeed(b % 100 == 0 ? 1.5f : 1.0f);
             stage.fillBlock(KYVideoEngine::Audio::AudioBlockRequest(block));
             for (int i = 0; i < 2300; ++i) peak = std::max(peak, std::fabs(block.channelPointer(0)[i]));
         }
         EXPECT_NEAR(peak, 0.5f, 0.1f);
         EXPECT_EQ(stage.pitch(), pitches[(999 / 7) % 6]);
     }},
};

}  // namespace

TEST(EngineFaults, NoneHappens) {
    for (const auto& [name, check] : kCases) {
        SCOPED_TRACE(name);
        check();
    }
}
