// What a new user's first clips look and sound like: dropped on the real
// timeline over the project model's engine, shown in the preview and
// exported through it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRectF>

#include "Render/Edit/KYZUMediaTrack.h"
#include "editor/canvas/EditorTransformObject.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "tests/editor/timeline/FrameProbes.h"
#include "tests/editor/timeline/MovieFixture.h"
#include "tests/support/FFTestAudioDecoder.h"
#include "tests/support/FFTestDecoder.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::at;
using kytest::isBlack;
using kytest::isBlue;
using kytest::Probe;
using kytest::probesAround;

namespace {

using NewClipTest = kytest::MovieFixture;

AssetTrackItemModel& mediaOf(TrackControllerItem* item) {
    return *dynamic_cast<AssetTrackItemModel*>(item->itemModel());
}

// The RMS level in dB of one channel from one second to another, of sound
// whose channels are alike: the decoder mixes two alike channels down to
// one 3 dB above each.
double levelDb(const kytest::FFTestAudio& audio, double from, double to) {
    const size_t first = static_cast<size_t>(from * audio.sampleRate);
    const size_t last = std::min(audio.samples.size(), static_cast<size_t>(to * audio.sampleRate));
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) sum += double(audio.samples[i]) * audio.samples[i];
    const size_t count = last > first ? last - first : 1;
    const double mixedDown = audio.channels == 2 ? 20.0 * std::log10(std::sqrt(2.0)) : 0.0;
    return 10.0 * std::log10(sum / static_cast<double>(count) + 1e-30) - mixedDown;
}

}  // namespace

// A clip of another size than the 1920 x 1080 project's fills the largest
// box of its own aspect inside the canvas, centred, in the preview and in
// the movie, and the canvas editor's frame is that box; a clip of the
// project's size lies as it always did, its corner at the canvas origin.
TEST_F(NewClipTest, AClipIsFittedInsideTheCanvasCentredInThePreviewAndInTheMovie) {
    struct Case {
        QSize size;
        QRectF box;  // in project pixels
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1920, 1080}},
        {{1080, 1920}, {656.25, 0, 607.5, 1080}},
        {{1920, 1080}, {0, 0, 1920, 1080}},
        {{4000, 3000}, {240, 0, 1440, 1080}},
    };
    start(QSize(1920, 1080));
    auto parts = [](const QRectF& box) { return kytest::partsOf(box, QSizeF(1920, 1080)); };
    // Each clip two frames long, one after the other, on a row of its own.
    std::vector<AssetTrackItemModel*> clips;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QString path =
            still(c.size.width(), c.size.height(), QStringLiteral("still%1.png").arg(static_cast<int>(i)));
        clips.push_back(&mediaOf(clipAt(TrackContentMedia, path, 2 * static_cast<int>(i), 2)));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QString what = QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height());
        const QRectF frame = EditorTransformObject(clips[i]).boundingRect();
        EXPECT_NEAR(frame.x(), c.box.x(), 1e-2) << what.toStdString();
        EXPECT_NEAR(frame.y(), c.box.y(), 1e-2) << what.toStdString();
        EXPECT_NEAR(frame.width(), c.box.width(), 1e-2) << what.toStdString();
        EXPECT_NEAR(frame.height(), c.box.height(), 1e-2) << what.toStdString();

        mPlayer->seekAndRedraw(2 * static_cast<int>(i));
        kytest::drainRenderThread(*mPlayer);
        const QImage preview = mPlayer->grabFramebuffer();
        for (const Probe& p : probesAround(parts(c.box))) {
            const QColor colour = at(preview, p.x, p.y);
            EXPECT_TRUE(p.inside ? isBlue(colour) : isBlack(colour))
                << what.toStdString() << " in the preview at (" << p.x << ", " << p.y << "): " << colour.red()
                << " " << colour.green() << " " << colour.blue();
        }
    }
    EXPECT_EQ(clips[2]->position(), QPointF(0, 0));
    EXPECT_EQ(clips[2]->scale(), QPointF(1, 1));

    const std::vector<kytest::FFTestDecoder::Picture> movie = kytest::FFTestDecoder::decodeVideo(exported());
    ASSERT_GE(movie.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const kytest::FFTestDecoder::Picture& picture = movie[2 * i];
        for (const Probe& p : probesAround(parts(c.box))) {
            const QColor colour = at(picture, p.x, p.y);
            EXPECT_TRUE(p.inside ? isBlue(colour) : isBlack(colour))
                << c.size.width() << "x" << c.size.height() << " in the movie at (" << p.x << ", " << p.y
                << "): " << colour.red() << " " << colour.green() << " " << colour.blue();
        }
    }
}

// The user's own moves and scales on the canvas start from the fitted box.
TEST_F(NewClipTest, TheCanvasMovesAndScalesAFittedClipFromItsBox) {
    start(QSize(1920, 1080));
    AssetTrackItemModel& clip = mediaOf(clipAt(TrackContentMedia, still(1080, 1920), 0, 2));
    EditorTransformObject editor(&clip);
    const QRectF fitted = editor.boundingRect();
    editor.setRect(fitted.translated(100, 50));
    EXPECT_NEAR(clip.mediaTrack()->position().x, 1060.0f, 1e-2f);
    EXPECT_NEAR(clip.mediaTrack()->position().y, 590.0f, 1e-2f);
    EXPECT_NEAR(clip.scale().x(), 0.5625, 1e-5);
    const QRectF moved = editor.boundingRect();
    editor.setRect(QRectF(moved.x(), moved.y(), moved.width() * 2, moved.height() * 2));
    EXPECT_NEAR(clip.scale().x(), 1.125, 1e-5);
    EXPECT_NEAR(editor.boundingRect().x(), moved.x(), 1e-2);
    EXPECT_NEAR(editor.boundingRect().width(), 1215.0, 1e-2);
}

// A new clip's sound, a video's or an audio file's, is exported at the
// source's own level; a row whose header the user turned to 50 plays its
// clips 6 dB below it.
TEST_F(NewClipTest, ANewClipSoundsAtItsOwnLevelAndAHeaderTurnedDownLowersIt) {
    start(QSize(320, 180));
    struct Case {
        const char* what;
        int kind;
        QString path;
        int headerVolume;  // -1: as the row's header starts
        double belowSourceDb;
    };
    const Case cases[] = {
        {"a video's sound", TrackContentMedia, video(), -1, 0.0},
        {"an audio file", TrackContentAudio, tone(), -1, 0.0},
        {"a video's sound under a header at 50", TrackContentMedia, video(), 50, 20.0 * std::log10(0.5)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Item* clip = clipAt(c.kind, c.path, 25 * static_cast<int>(i), 25);
        if (c.headerVolume >= 0) clip->trackObject()->applyVolume(c.headerVolume);
    }
    const kytest::FFTestAudio movie = kytest::FFTestAudio::decode(exported());
    ASSERT_GT(movie.sampleRate, 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const kytest::FFTestAudio source = kytest::FFTestAudio::decode(c.path.toStdString());
        ASSERT_GT(source.sampleRate, 0) << c.what;
        const double own = levelDb(source, 0.2, 0.8);
        const double got = levelDb(movie, static_cast<double>(i) + 0.2, static_cast<double>(i) + 0.8);
        EXPECT_NEAR(got, own + c.belowSourceDb, 0.5) << c.what << ": the source is at " << own << " dB";
    }
}
