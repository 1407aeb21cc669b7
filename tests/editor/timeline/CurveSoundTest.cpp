// What a clip under a speed curve sounds like on the real timeline: a clip
// whose pictures carry their material frame's number and whose tone steps
// up every second, given each curve the speed page offers (its presets and
// a curve edited in its editor, written as a user writes them), heard in
// the exported movie and in the mix the preview plays. Each 0.1 s window
// sounds the second of the material its pictures show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QList>
#include <QPointF>
#include <QSize>
#include <QTest>

#include "editor/settings/AssetCurvesSpeedWidget.h"
#include "editor/settings/AssetSpeedSettingPanel.h"
#include "editor/settings/BesselCurveSettingWidget.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"
#include "tests/editor/timeline/TimelineFixture.h"
#include "tests/support/BurntInNumber.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/MixReading.h"
#include "tests/support/editor/ExportNotifier.h"
#include "tests/support/editor/PreviewMix.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kRate = 44100;
constexpr double kFps = 25.0;
constexpr size_t kWindow = kRate / 10;
// How far the sound may stray from the material shown.
constexpr double kSlack = 0.04;

// Of each 0.1 s window of the sound, the ones whose loudest tone is not that
// of the material second the pictures show across it ("at 0.6 s: second 2,
// pictures 0.60 to 0.68 s" lines), the sound starting at the timeline time
// from. A window whose pictures come within 40 ms of another second is left
// out; judged counts the others.
std::string unlikeThePictures(const std::vector<float>& sound, const std::vector<int>& shown, int* judged,
                              double from = 0.0) {
    std::ostringstream wrong;
    *judged = 0;
    const auto frames = static_cast<int>(shown.size());
    for (size_t at = 0; at + kWindow <= sound.size(); at += kWindow) {
        const double t0 = from + double(at) / kRate;
        const int first = static_cast<int>(std::floor(t0 * kFps + 1e-9));
        const int last = static_cast<int>(std::ceil((t0 + 0.1) * kFps - 1e-9)) - 1;
        if (last + 1 >= frames) break;
        // The material from the first picture's to where the next after the
        // last begins.
        const double lo = shown[first] / kFps;
        const double hi = shown[last + 1] / kFps;
        if (std::floor(lo - kSlack) != std::floor(hi + kSlack - 1e-6)) continue;
        ++*judged;
        const int heard = kytest::loudestStepSecond(sound, at, kWindow, 8);
        if (heard != static_cast<int>(std::floor(lo)))
            wrong << "at " << t0 << " s: second " << heard << ", pictures " << lo << " to " << hi << " s\n";
    }
    return wrong.str();
}

class CurveSoundTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        // The pictures' number blocks at their own size.
        model().setEditSize(QSize(128, 32));
        player(true);
        mNotifier = std::make_unique<kytest::ExportNotifier>(*mPlayer);
        mPlayer->setNotifier(mNotifier.get());
        mClip = dropOnNewRow(1, fixture("curve_numbers_steps_8s.mp4"), 0, 200);
        mClip->updateFromModel();
        timeline().selectItem(mClip->uuid());
        mPage = std::make_unique<AssetSpeedSettingPanel>();
        mPage->resize(500, 500);
        mPage->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        mPage.reset();
        if (mPlayer) mPlayer->setNotifier(nullptr);
        TimelineFixture::TearDown();
    }

    void choosePreset(int index) {
        mPage->curvesSpeedPage()->presetButton(index)->click();
        QApplication::processEvents();
    }
    // The custom curve edited into the points and confirmed, as the
    // editor's done writes it.
    void writeEditedCurve(const QList<QPointF>& points) {
        choosePreset(1);
        mPage->showCurveEditor(true);
        mPage->curveEditor()->setControlPoints(points);
        QTest::mouseClick(mPage->curveEditor()->doneLabel(), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The movie's pictures as the material frames they show, and its sound.
    struct Movie {
        std::vector<int> shown;
        std::vector<float> sound;
    };
    Movie exported(const std::string& name) {
        const std::string path = mDir.file(name + ".mp4");
        Movie movie;
        if (!kytest::exportAndWait(*mPlayer, QString::fromStdString(path))) {
            ADD_FAILURE() << mNotifier->boxes.join('\n').toStdString();
            return movie;
        }
        for (const auto& picture : kytest::FFTestDecoder::decodeVideo(path))
            movie.shown.push_back(kytest::burntInNumber(picture));
        movie.sound = kytest::FFTestAudio::decode(path).samples;
        return movie;
    }

    // The movie and the preview's mix sound what the movie's pictures show.
    void expectSoundShown(const std::string& name) {
        const Movie movie = exported(name);
        const double length = mClip->itemModel()->durationFrames() / kFps;
        ASSERT_NEAR(static_cast<double>(movie.shown.size()), length * kFps, 1.0);
        int judged = 0;
        EXPECT_EQ(unlikeThePictures(movie.sound, movie.shown, &judged), "") << "the movie";
        EXPECT_GT(judged, static_cast<int>(length * 3)) << "the movie's windows";
        EXPECT_EQ(unlikeThePictures(kytest::previewMix(model(), length), movie.shown, &judged), "")
            << "the preview";
        EXPECT_GT(judged, static_cast<int>(length * 3)) << "the preview's windows";
        // Played from a pointer put in the middle of the curve.
        const double middle = std::round(length * kFps / 2) / kFps;
        EXPECT_EQ(unlikeThePictures(kytest::previewMix(model(), length - middle, middle), movie.shown,
                                    &judged, middle),
                  "")
            << "the preview from " << middle << " s";
        EXPECT_GT(judged, static_cast<int>(length)) << "the windows from the middle";
    }

    std::unique_ptr<kytest::ExportNotifier> mNotifier;
    std::unique_ptr<AssetSpeedSettingPanel> mPage;
    Item* mClip = nullptr;
};

}  // namespace

TEST_F(CurveSoundTest, EveryPresetSoundsTheMaterialItsPicturesShow) {
    for (int preset = 2; preset <= 7; ++preset) {
        SCOPED_TRACE("preset " + std::to_string(preset));
        choosePreset(preset);
        ASSERT_NE(mClip->itemModel()->durationFrames(), 200) << "the curve's length";
        expectSoundShown("preset" + std::to_string(preset));
    }
}

TEST_F(CurveSoundTest, AnEditedCurveSoundsTheMaterialItsPicturesShow) {
    // Slow, slower, then fast and faster.
    writeEditedCurve({{8, 131}, {120, 160}, {230, 60}, {330, 30}});
    ASSERT_NE(mClip->itemModel()->durationFrames(), 200);
    expectSoundShown("edited");
}
