// What a cut and a join on the real timeline sound like: a video whose tone
// steps up every second, cut with the split command, one part trimmed and
// another clip of it joined behind, heard in the exported movie and in the
// mix the preview plays. Each second sounds as the second of the file it
// shows, and nothing falls silent at a cut or a join.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QSize>

#include "tests/editor/timeline/TimelineFixture.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/MixReading.h"
#include "tests/support/editor/ExportNotifier.h"
#include "tests/support/editor/PreviewMix.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kRate = 44100;
// 5 ms, and the level below which such a stretch of the tone (0.25 at its
// peak, 0.18 its RMS level) counts as silent.
constexpr size_t kWindow = kRate / 200;
constexpr float kSilent = 0.05f;

class SplitSoundTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(160, 90));
        player(true);
        mNotifier = std::make_unique<kytest::ExportNotifier>(*mPlayer);
        mPlayer->setNotifier(mNotifier.get());
    }
    void TearDown() override {
        if (mPlayer) mPlayer->setNotifier(nullptr);
        TimelineFixture::TearDown();
    }

    static QString steps() { return fixture("steps_video_12s.mp4"); }

    // The current clip cut with the split command at the frame, as the
    // tool bar's button does once the time pointer stands there.
    void splitAt(Item* clip, int frame) {
        timeline().selectItem(clip->uuid());
        model().seekToFrame(frame);
        timeline().setCurrentFramePosition(frame);
        timeline().splitCurrentItem();
    }

    // The 12 s clip at 0 cut at 3.2 s, its second part trimmed to end at
    // 8 s, and the file's seconds 1 to 4 joined behind it on the row: the
    // timeline's seconds show the file's 0 to 7, then 1 to 3.
    std::vector<int> cutTrimmedAndJoined() {
        Item* whole = dropOnNewRow(1, steps(), 0, 300);
        whole->updateFromModel();
        splitAt(whole, 80);
        Row* row = whole->trackObject();
        std::vector<TrackControllerItem*> parts = row->itemsByStart();
        EXPECT_EQ(parts.size(), 2u);
        if (parts.size() != 2) return {};
        parts[1]->itemModel()->setDurationFrames(120);
        parts[1]->updateFromModel();
        Item* joined = drop(1, steps(), bodyOf(row, timeline().frameToX(200)), 300);
        EXPECT_EQ(joined->trackObject(), row);
        ItemModel& tail = *joined->itemModel();
        tail.setSourceOffsetFrames(25);
        tail.setStartFrame(200);
        tail.setDurationFrames(75);
        joined->updateFromModel();
        return {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3};
    }

    // Each second as its file's second, and no 5 ms silent up to the
    // project's end.
    static void expectWhole(const std::vector<float>& sound, const std::vector<int>& fileSeconds) {
        EXPECT_EQ(kytest::wrongSeconds(sound, fileSeconds), "");
        const size_t end = fileSeconds.size() * kRate - kWindow;
        const std::vector<size_t> quiet = kytest::quietWindows(sound, 0, end, kWindow, kSilent);
        EXPECT_TRUE(quiet.empty()) << quiet.size() << " silent 5 ms stretches, the first at "
                                   << static_cast<double>(quiet.front()) / kRate << " s";
    }

    std::vector<float> previewMix(double seconds) { return kytest::previewMix(model(), seconds); }

    std::unique_ptr<kytest::ExportNotifier> mNotifier;
};

}  // namespace

TEST_F(SplitSoundTest, TheMovieSoundsAsTheFileAcrossTheCutAndTheJoin) {
    const std::vector<int> fileSeconds = cutTrimmedAndJoined();
    ASSERT_FALSE(fileSeconds.empty());
    const std::string path = mDir.file("movie.mp4");
    ASSERT_TRUE(kytest::exportAndWait(*mPlayer, QString::fromStdString(path)))
        << mNotifier->boxes.join('\n').toStdString();
    const kytest::FFTestAudio movie = kytest::FFTestAudio::decode(path);
    ASSERT_EQ(movie.sampleRate, kRate);
    expectWhole(movie.samples, fileSeconds);
}

TEST_F(SplitSoundTest, ThePreviewsMixSoundsAsTheFileAcrossTheCutAndTheJoin) {
    const std::vector<int> fileSeconds = cutTrimmedAndJoined();
    ASSERT_FALSE(fileSeconds.empty());
    expectWhole(previewMix(static_cast<double>(fileSeconds.size())), fileSeconds);
}
