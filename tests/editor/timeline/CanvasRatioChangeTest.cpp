// What the viewer's aspect choice does to the clips on the real timeline,
// canvas, setting pages and exported movie: each clip lies on the new
// canvas as a new clip would, unless the user placed it, and the edit page
// shows where.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QColor>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QRectF>
#include <QSlider>
#include <QTest>

#include "Render/Edit/KYZURenderTrack.h"
#include "editor/app/MainWidget.h"
#include "editor/canvas/EditorTransformObject.h"
#include "editor/helper/TrackContentType.h"
#include "editor/library/StickerPanel.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/panels/StickerList.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/AssetMaskSettingPanel.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/CComboBox.h"
#include "editor/widgets/CPushButton.h"
#include "tests/editor/timeline/FrameProbes.h"
#include "tests/editor/timeline/MovieFixture.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/MixReading.h"
#include "tests/support/editor/PreviewMix.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::FFTestDecoder;

namespace {

// The viewer's aspect choices.
constexpr int kWide = 0;       // 16:9, 1920 x 1080
constexpr int kFourThree = 1;  // 1920 x 1440
constexpr int kSquare = 2;     // 1080 x 1080
constexpr int kThreeFour = 3;  // 1440 x 1920
constexpr int kTall = 4;       // 9:16, 1080 x 1920

class AspectChangeTest : public kytest::MovieFixture {
protected:
    // As the user picks it under the preview.
    void choose(int aspect) {
        mWindow->mainWidget()->previewPanel()->aspectChoice()->setCurrentIndex(aspect);
    }
    QSize canvas() { return QSize(model().editWidth(), model().editHeight()); }

    // The media clip's edit page in the main window's setting column, which
    // selecting the clip opens.
    AssetEditSettingPanel& editPage() { return *column().findChild<AssetEditSettingPanel*>(); }
    QSlider* scaleRow() { return editPage().findChildren<QSlider*>().at(0); }
    QDoubleSpinBox* xRow() { return editPage().findChildren<QDoubleSpinBox*>().at(0); }
    QDoubleSpinBox* yRow() { return editPage().findChildren<QDoubleSpinBox*>().at(1); }
    QPointF rows() { return QPointF(xRow()->value(), yRow()->value()); }
};

AssetTrackItemModel& mediaOf(TrackControllerItem* item) {
    return *dynamic_cast<AssetTrackItemModel*>(item->itemModel());
}

// The track's centre from the canvas centre.
QPointF offsetOf(TrackItemModel& clip, QSize canvas) {
    const KYEdit::KYZUVec2 centre = clip.track()->position();
    return QPointF(centre.x - canvas.width() / 2.0, centre.y - canvas.height() / 2.0);
}

bool isLit(const QColor& c) {
    return std::max({c.red(), c.green(), c.blue()}) > 60;
}

// The smallest rectangle holding every pixel of the picture that shows.
QRect shownBox(const FFTestDecoder::Picture& picture, bool (*shows)(const QColor&)) {
    QRect box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            if (shows(QColor(p[0], p[1], p[2]))) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

void expectFills(const FFTestDecoder::Picture& picture, const QRectF& box, QSize canvas, const char* what) {
    ASSERT_EQ(QSize(picture.width, picture.height), canvas) << what;
    for (const kytest::Probe& p : kytest::probesAround(kytest::partsOf(box, canvas))) {
        const QColor colour = kytest::at(picture, p.x, p.y);
        EXPECT_TRUE(p.inside ? kytest::isBlue(colour) : kytest::isBlack(colour))
            << what << " on " << canvas.width() << "x" << canvas.height() << " at (" << p.x << ", " << p.y
            << "): " << colour.red() << " " << colour.green() << " " << colour.blue();
    }
}

}  // namespace

// A portrait and a 720p clip left as they came fill their fitted box on
// every canvas; a portrait clip the user halved on the canvas and moved
// left keeps half its fitted box and its place a quarter into the canvas.
// The canvas frame and the movie's pictures agree.
TEST_F(AspectChangeTest, FittedClipsFitEveryCanvasAndAPlacedOneKeepsItsPlaceAndSizeRelativeToIt) {
    start(QSize(1920, 1080));
    const QString portrait = still(1080, 1920, QStringLiteral("portrait.png"));
    AssetTrackItemModel* clips[] = {
        &mediaOf(clipAt(TrackContentMedia, portrait, 0, 2)),
        &mediaOf(clipAt(TrackContentMedia, still(1280, 720, QStringLiteral("wide.png")), 2, 2)),
        &mediaOf(clipAt(TrackContentMedia, portrait, 4, 2)),
    };
    const char* const names[] = {"the portrait clip", "the 720p clip", "the placed portrait clip"};
    EditorTransformObject canvasFrame(clips[2]);
    const QRectF fitted = canvasFrame.boundingRect();
    canvasFrame.setRect(
        QRectF(480 - fitted.width() / 4, 540 - fitted.height() / 4, fitted.width() / 2, fitted.height() / 2));

    struct Step {
        int aspect;
        QSize canvas;
        QRectF boxes[3];  // project pixels
    };
    const Step steps[] = {
        {kTall, {1080, 1920}, {{0, 0, 1080, 1920}, {0, 656.25, 1080, 607.5}, {0, 480, 540, 960}}},
        {kSquare,
         {1080, 1080},
         {{236.25, 0, 607.5, 1080}, {0, 236.25, 1080, 607.5}, {118.125, 270, 303.75, 540}}},
        {kWide, {1920, 1080}, {{656.25, 0, 607.5, 1080}, {0, 0, 1920, 1080}, {328.125, 270, 303.75, 540}}},
    };
    for (const Step& step : steps) {
        choose(step.aspect);
        ASSERT_EQ(canvas(), step.canvas);
        for (int i = 0; i < 3; ++i) {
            const QRectF frame = EditorTransformObject(clips[i]).boundingRect();
            const QRectF& box = step.boxes[i];
            EXPECT_NEAR(frame.x(), box.x(), 1e-2) << names[i] << " on " << step.canvas.width();
            EXPECT_NEAR(frame.y(), box.y(), 1e-2) << names[i] << " on " << step.canvas.width();
            EXPECT_NEAR(frame.width(), box.width(), 1e-2) << names[i] << " on " << step.canvas.width();
            EXPECT_NEAR(frame.height(), box.height(), 1e-2) << names[i] << " on " << step.canvas.width();
        }
        const std::string name = "aspect" + std::to_string(step.aspect) + ".mp4";
        const std::vector<FFTestDecoder::Picture> movie = FFTestDecoder::decodeVideo(exported(name.c_str()));
        ASSERT_GE(movie.size(), 6u);
        for (int i = 0; i < 3; ++i) expectFills(movie[2 * i], step.boxes[i], step.canvas, names[i]);
    }
    EXPECT_FALSE(clips[0]->isPlacedByUser());
    EXPECT_TRUE(clips[2]->isPlacedByUser());
}

// Scale and position rows of the open edit page after each aspect change:
// a 1920 x 1080 clip at its fitted scale, centred.
TEST_F(AspectChangeTest, TheOpenEditPageShowsTheClipAsTheNewCanvasLaysIt) {
    start(QSize(1920, 1080));
    TrackControllerItem* item = clipAt(TrackContentMedia, still(1920, 1080), 0, 50);
    timeline().selectItem(item->uuid());
    EXPECT_EQ(scaleRow()->value(), 100);
    EXPECT_EQ(rows(), QPointF(0, 0));
    const struct {
        int aspect;
        int percent;
    } steps[] = {{kTall, 56}, {kSquare, 56}, {kThreeFour, 75}, {kFourThree, 100}, {kWide, 100}};
    for (const auto& step : steps) {
        choose(step.aspect);
        EXPECT_EQ(scaleRow()->value(), step.percent) << "aspect " << step.aspect;
        EXPECT_EQ(rows(), QPointF(0, 0)) << "aspect " << step.aspect;
    }
}

// On every canvas a centred clip reads 0, 0; typed numbers put its centre
// that far from the canvas centre, and 0, 0 centres it again.
TEST_F(AspectChangeTest, ACentredClipReadsZeroZeroAndTypedNumbersPlaceItFromTheCanvasCentre) {
    start(QSize(1920, 1080));
    TrackControllerItem* item = clipAt(TrackContentMedia, still(1280, 720), 0, 50);
    AssetTrackItemModel& clip = mediaOf(item);
    timeline().selectItem(item->uuid());
    for (const int aspect : {kWide, kTall, kSquare}) {
        choose(aspect);
        const std::string on = "aspect " + std::to_string(aspect);
        EXPECT_EQ(rows(), QPointF(0, 0)) << on;
        xRow()->setValue(100);
        yRow()->setValue(-50);
        EXPECT_EQ(offsetOf(clip, canvas()), QPointF(100, -50)) << on;
        editPage().updateParamToModel();
        EXPECT_EQ(rows(), QPointF(100, -50)) << on;
        xRow()->setValue(0);
        yRow()->setValue(0);
        EXPECT_EQ(offsetOf(clip, canvas()), QPointF(0, 0)) << on;
    }
}

// The library's first sticker and a circle mask chosen on the mask page
// show in the middle of the movie, wholly, on a wide and on a tall canvas.
TEST_F(AspectChangeTest, ANewStickerAndANewMaskLandCentredAndWhollyInTheMovie) {
    start(QSize(1920, 1080));
    StickerPanel stickers;
    const AssetItemData tile = stickers.list()->itemData(stickers.list()->model()->index(1, 0));
    clipAt(TrackContentSticker, tile.path, 0, 2);
    TrackControllerItem* masked = clipAt(TrackContentMedia, still(1920, 1080), 2, 2);
    timeline().selectItem(masked->uuid());
    QTest::mouseClick(column().findChild<AssetMaskSettingPanel*>()->findChildren<CPushButton*>().at(1),
                      Qt::LeftButton);

    const struct {
        int aspect;
        double circle;  // the mask's side on the canvas
    } steps[] = {{kWide, 480}, {kTall, 270}};
    for (const auto& step : steps) {
        choose(step.aspect);
        const QPointF middle(canvas().width() / 2.0, canvas().height() / 2.0);
        const std::string on = "aspect " + std::to_string(step.aspect);
        const std::vector<FFTestDecoder::Picture> movie =
            FFTestDecoder::decodeVideo(exported((on + ".mp4").c_str()));
        ASSERT_GE(movie.size(), 4u) << on;

        // The sticker's 200 x 200 picture, wholly inside the frame.
        const QRect sticker = shownBox(movie[0], isLit);
        ASSERT_FALSE(sticker.isEmpty()) << on;
        EXPECT_GE(sticker.width(), 100) << on;
        EXPECT_LE(sticker.width(), 202) << on;
        EXPECT_LE(sticker.height(), 202) << on;
        EXPECT_NEAR(QRectF(sticker).center().x(), middle.x(), 3) << on;
        EXPECT_NEAR(QRectF(sticker).center().y(), middle.y(), 3) << on;

        const QRect circle = shownBox(movie[2], kytest::isBlue);
        ASSERT_FALSE(circle.isEmpty()) << on;
        EXPECT_NEAR(circle.width(), step.circle, 4) << on;
        EXPECT_NEAR(circle.height(), step.circle, 4) << on;
        EXPECT_NEAR(QRectF(circle).center().x(), middle.x(), 3) << on;
        EXPECT_NEAR(QRectF(circle).center().y(), middle.y(), 3) << on;
    }
}

// A key-framed clip is the user's: its scale keys keep their part of the
// fitted box and its position keys their place on the canvas.
TEST_F(AspectChangeTest, AKeyFramedClipKeepsItsKeysRelativeToTheCanvas) {
    start(QSize(1920, 1080));
    AssetTrackItemModel& clip = mediaOf(clipAt(TrackContentMedia, still(1080, 1920), 0, 50));
    KYEdit::KYZURenderTrack* track = clip.track();
    clip.writeKeyFrame(0);
    clip.writeKeyFrame(1000);
    track->setKeyframeValue(2, 1000, KYEdit::KYZUVariant(KYEdit::KYZUVec2{0.28125f, 0.28125f}));
    track->setKeyframeValue(1, 1000, KYEdit::KYZUVariant(KYEdit::KYZUVec2{480.0f, 270.0f}));
    choose(kTall);
    track = clip.track();
    ASSERT_NE(track, nullptr);
    const std::map<int64_t, KYEdit::KYZUKeyFrameData> scales = track->keyframes(2);
    const std::map<int64_t, KYEdit::KYZUKeyFrameData> places = track->keyframes(1);
    ASSERT_EQ(scales.size(), 2u);
    ASSERT_EQ(places.size(), 2u);
    // Fitted in 16:9 at 0.5625, in 9:16 at 1: the whole box and half of it.
    EXPECT_NEAR(scales.at(0).value.getVec2().x, 1.0f, 1e-5f);
    EXPECT_NEAR(scales.at(1000).value.getVec2().x, 0.5f, 1e-5f);
    EXPECT_NEAR(scales.at(1000).value.getVec2().y, 0.5f, 1e-5f);
    EXPECT_NEAR(places.at(0).value.getVec2().x, 540.0f, 1e-3f);
    EXPECT_NEAR(places.at(0).value.getVec2().y, 960.0f, 1e-3f);
    EXPECT_NEAR(places.at(1000).value.getVec2().x, 270.0f, 1e-3f);
    EXPECT_NEAR(places.at(1000).value.getVec2().y, 480.0f, 1e-3f);
}

// Scale keys at 0, 1001 and 2003 ms written at speed 1 on three portrait
// clips that then play at 2x, 3x and along a rising curve: a change to 9:16
// refits every stored key of each (the clips' fitted box grows from 0.5625
// to 1), none keeps the rebuild's value (the old one times 0.5625), and
// each keeps three keys.
TEST_F(AspectChangeTest, AClipsScaleKeysWrittenAtAnotherSpeedAreAllRefit) {
    start(QSize(1920, 1080));
    const double scales[] = {1.0, 0.5, 0.75};
    const int times[] = {0, 1001, 2003};
    std::vector<AssetTrackItemModel*> clips;
    for (int i = 0; i < 3; ++i) {
        AssetTrackItemModel& clip = mediaOf(clipAt(TrackContentMedia, still(1080, 1920), 0, 250));
        for (int k = 0; k < 3; ++k) {
            clip.writeKeyFrame(times[k]);
            const float s = static_cast<float>(scales[k]);
            ASSERT_TRUE(
                clip.track()->setKeyframeValue(2, times[k], KYEdit::KYZUVariant(KYEdit::KYZUVec2{s, s})));
        }
        clips.push_back(&clip);
    }
    clips[0]->setSpeed(2.0f);
    clips[1]->setSpeed(3.0f);
    clips[2]->setSpeedCurve({{QPointF(0, 1), QPointF(0.3, 1), QPointF(0.6, 3), QPointF(1, 3)}});
    for (AssetTrackItemModel* clip : clips) ASSERT_GT(clip->trackSpeed(), 1.5);
    choose(kTall);
    const char* what[] = {"2x", "3x", "curve"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(what[i]);
        KYEdit::KYZURenderTrack* track = clips[i]->track();
        ASSERT_NE(track, nullptr);
        const std::map<int64_t, KYEdit::KYZUKeyFrameData> keys = track->keyframes(2);
        ASSERT_EQ(keys.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(keys.count(times[k]), 1u) << times[k];
            EXPECT_NEAR(keys.at(times[k]).value.getVec2().x, scales[k] / 0.5625, 1e-4) << times[k];
            EXPECT_NEAR(keys.at(times[k]).value.getVec2().y, scales[k] / 0.5625, 1e-4) << times[k];
        }
        EXPECT_EQ(track->keyframeCount(1), 3u);
    }
}

// A song whose file went away before the aspect was switched keeps its bar
// and its track: the export says to put the file back and makes no movie,
// and once the file is back the preview plays the song and the movie holds
// it.
TEST_F(AspectChangeTest, ASongWhoseFileIsAwayStaysAndSoundsOnceTheFileIsBack) {
    start(QSize(1920, 1080));
    const QString song = QString::fromStdString(mDir.file("song.wav"));
    ASSERT_TRUE(QFile::copy(tone(), song));
    clipAt(TrackContentMedia, still(1920, 1080), 0, 25);
    TrackControllerItem* bar = clipAt(TrackContentAudio, song, 0, 25);
    const QString barId = bar->uuid();
    ASSERT_TRUE(QFile::remove(song));
    choose(kTall);
    ASSERT_EQ(canvas(), QSize(1080, 1920));

    EXPECT_EQ(timeline().itemMap().count(barId), 1u) << "its bar stays";
    auto* music = dynamic_cast<AudioTrackItemModel*>(bar->itemModel());
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music->audioTrack(), nullptr) << "and so does its track";
    const std::string refused = mDir.file("refused.mp4");
    EXPECT_FALSE(kytest::exportAndWait(*mPlayer, QString::fromStdString(refused)));
    ASSERT_EQ(mNotifier->boxes.size(), 1);
    EXPECT_TRUE(mNotifier->boxes.front().contains(QString::fromUtf8("找不到了")))
        << mNotifier->boxes.front().toStdString();
    EXPECT_TRUE(mNotifier->boxes.front().contains(QDir::toNativeSeparators(song)))
        << mNotifier->boxes.front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(refused))) << "no movie without its song";
    mNotifier->boxes.clear();

    ASSERT_TRUE(QFile::copy(tone(), song));
    const std::vector<float> heard = kytest::previewMix(model(), 1.0);
    EXPECT_NEAR(kytest::toneFrequency(heard, 4410, 35280), 441.0, 441.0 * 0.02) << "the preview plays it";
    const kytest::FFTestAudio sound = kytest::FFTestAudio::decode(exported());
    ASSERT_GT(sound.samples.size(), 40000u);
    EXPECT_NEAR(kytest::toneFrequency(sound.samples, 4410, 35280), 441.0, 441.0 * 0.02)
        << "the movie holds it";
}
