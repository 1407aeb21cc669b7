/*
 * Checks the editor's shared picture cache: first frames of videos, rounded and blurred
 * thumbnails, clip strips, waveforms and the byte budget. The cache is one instance for the whole
 * process, so the tests work mainly on files in a folder of their own and compare counters with a
 * value read beforehand. Reuse is told from remaking by QPixmap::cacheKey(), which copies of one
 * pixmap share and a newly made pixmap does not. The zoom level is set before a test runs, because
 * a waveform's width follows it.
 */
#include <gtest/gtest.h>

#include <string>

#include <QFile>
#include <QPainter>

#include "editor/helper/GlobalAudio.h"
#include "editor/helper/ImageCache.h"
#include "editor/helper/PixmapUtilities.h"
#include "editor/helper/Settings.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TimelineWaveform.h"
#include "editor/timeline/TrackControllerManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/StandInCalls.h"
#include "tests/support/editor/TimelineRuler.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QString fixture(const char* name) {
    return QString::fromStdString(std::string(KY_FIXTURE_DIR) + "/" + name);
}

ImageCache& cache() {
    return *ImageCache::instance();
}

// Files of the test's own folder, so that no other test's pictures answer.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override { mRuler.setZoomLevel(9); }
    // The settings outlive the test, so the low budget of the last test would otherwise stay in
    // force for whatever runs after it.
    void TearDown() override { Settings::setInt("cache/imageBudgetMiB", 256); }

    // The left half is white and the right half has the given colour. A pixel right of the middle
    // therefore tells two pictures apart, and the edge between the halves gives a blur something
    // to change.
    QString picture(const char* name, QSize size, QColor colour = QColor(40, 160, 90)) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is saved.
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::white);
        const QString path = QString::fromStdString(mFolder.file(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // QFile::copy does not overwrite, so the name must be new in the test's folder.
    QString copyOf(const char* fixtureName, const char* name) const {
        const QString path = QString::fromStdString(mFolder.file(name));
        EXPECT_TRUE(QFile::copy(fixture(fixtureName), path));
        return path;
    }

    kytest::TempDir mFolder;
    kytest::TimelineRuler mRuler;
};

}  // namespace

TEST_F(ImageCacheTest, FirstFramesAreGrabbedOncePerVideo) {
    const QString still = picture("still.png", {64, 36});
    const QString broken = copyOf("helper_truncated.mp4", "broken.mp4");
    const QString video = copyOf("helper_1080p.mp4", "clip.mp4");
    const int grabbed = cache().framesGrabbed();

    // A still and a sound are turned away before a grab is counted. The truncated video costs one
    // grab, and its null answer is remembered, so the second request leaves the counter at one
    // more than before.
    EXPECT_TRUE(cache().videoFirstFrame(still).isNull());
    EXPECT_TRUE(cache().videoFirstFrame(fixture("helper_tone.mp3")).isNull());
    EXPECT_EQ(cache().framesGrabbed(), grabbed);
    EXPECT_TRUE(cache().videoFirstFrame(broken).isNull());
    EXPECT_TRUE(cache().videoFirstFrame(broken).isNull());
    EXPECT_EQ(cache().framesGrabbed(), grabbed + 1);

    const QPixmap frame = cache().videoFirstFrame(video);
    // The frame is bounded to 512 pixels in width: 1080 * 512 / 1920 = 288.
    EXPECT_EQ(frame.size(), QSize(512, 288));
    EXPECT_EQ(cache().videoFirstFrame(video).cacheKey(), frame.cacheKey());
    EXPECT_EQ(cache().framesGrabbed(), grabbed + 2);

    // A video's thumbnail is its rounded frame in both tables, never blurred;
    // the corner radius shrinks with the frame (16 on 1920 pixels is 4 on 512).
    const QImage expected = roundedPixmap(frame, 4).toImage();
    EXPECT_EQ(cache().roundedThumbnail(video, 16, true).toImage(), expected);
    EXPECT_EQ(cache().roundedThumbnail(video, 16, false).toImage(), expected);
    // A radius of 40 would be about 11 on the small frame, yet the picture made with radius 16 is
    // returned. Like the stills below, a thumbnail keeps the radius it was first made with.
    EXPECT_EQ(cache().roundedThumbnail(video, 40, true).toImage(), expected);
    EXPECT_EQ(cache().framesGrabbed(), grabbed + 2);
}

TEST_F(ImageCacheTest, StillsAreReadAtABoundedSizeAndTheirFirstRadiusStays) {
    const QString photo = picture("photo.jpg", {4000, 3000});
    EXPECT_EQ(cache().blurredImagePixmap(photo).size(), QSize(512, 384));
    const QPixmap thumbnail = cache().roundedThumbnail(photo, 160, false);
    ASSERT_EQ(thumbnail.size(), QSize(512, 384));
    // Radius 160 on 4000 pixels is 20 on 512.
    const QImage corners = thumbnail.toImage().convertToFormat(QImage::Format_ARGB32);
    // With radius 20 the corner's centre is (20, 20). Pixel (4, 4) lies about 22 pixels from it
    // and is cut away, while (40, 40) is well inside.
    EXPECT_EQ(corners.pixelColor(4, 4).alpha(), 0);
    EXPECT_EQ(corners.pixelColor(40, 40).alpha(), 255);
    EXPECT_EQ(cache().roundedThumbnail(photo, 8, false).cacheKey(), thumbnail.cacheKey());

    // The blur flag selects a separate entry, so the sharp thumbnail made above does not answer
    // this request.
    const QPixmap blurredTile = cache().roundedThumbnail(photo, 160, true);
    EXPECT_EQ(blurredTile.size(), QSize(512, 384));
    EXPECT_NE(blurredTile.toImage(), thumbnail.toImage());

    const QString small = picture("small.png", {100, 60});
    // The bound of 512 shrinks large pictures but does not enlarge small ones.
    EXPECT_EQ(cache().blurredImagePixmap(small).size(), QSize(100, 60));
    EXPECT_EQ(cache().blurredImagePixmap(small).cacheKey(), cache().blurredImagePixmap(small).cacheKey());
}

TEST_F(ImageCacheTest, AStripIsKeptWhileItIsWideEnough) {
    const QString still = picture("strip.png", {160, 90});
    const QPixmap strip = cache().clipStripPixmap(still, {400, 45});
    ASSERT_EQ(strip.size(), QSize(400, 45));
    // A request for 200 pixels gets the 400 pixel strip itself, uncut, so a caller must expect a
    // strip wider than it asked for. The 640 pixel request cannot be met that way; its strip takes
    // the old one's place and answers the later request for 400.
    const QPixmap narrower = cache().clipStripPixmap(still, {200, 45});
    EXPECT_EQ(narrower.cacheKey(), strip.cacheKey());
    const QPixmap wider = cache().clipStripPixmap(still, {640, 45});
    EXPECT_EQ(wider.size(), QSize(640, 45));
    EXPECT_EQ(cache().clipStripPixmap(still, {400, 45}).cacheKey(), wider.cacheKey());

    const QString video = copyOf("helper_2997.mp4", "strip.mp4");
    EXPECT_EQ(cache().clipStripPixmap(video, {300, 45}).size(), QSize(300, 45));

    // A sound has no picture to repeat, and the null answer must not add to the bytes held.
    const qint64 held = cache().heldBytes();
    EXPECT_TRUE(cache().clipStripPixmap(fixture("helper_tone.mp3"), {300, 45}).isNull());
    EXPECT_EQ(cache().heldBytes(), held);
}

TEST_F(ImageCacheTest, AWaveformIsMadeOncePerZoomLevelAtTheTimelinesWidth) {
    const QString tone = copyOf("helper_tone.mp3", "tone.mp3");
    TrackControllerManager* timeline = TrackControllerManager::instance();
    // The expected width takes the same path as a clip on the timeline: seconds times project
    // frame rate, cut to whole frames, then turned into pixels at the current zoom.
    const int frames =
        static_cast<int>(GlobalAudio::getAudioMetaData(tone).duration * ProjectModel::instance()->fps());
    const int width = timeline->frameToPosition(frames);
    ASSERT_GT(width, 0);

    QVector<float> samples(20000);
    // The samples run through values from -1000 to 999, for example -1000 at i = 0 and -963 at i =
    // 1, so the waveform has peaks to draw.
    for (int i = 0; i < samples.size(); ++i) samples[i] = float((i * 37) % 2000 - 1000);
    cache().setWaveformData(tone, samples);
    // The first samples stored for a path stay; this second call with silence must change nothing.
    cache().setWaveformData(tone, QVector<float>(20000, 0.0f));
    EXPECT_EQ(cache().waveformData(tone), samples);
    EXPECT_TRUE(cache().waveformData(tone + "-unknown").isEmpty());

    kytest::StandInCalls::clear();
    const QPixmap first = timelineWaveform(tone);
    ASSERT_EQ(first.size(), QSize(width, 35));
    // The view found the samples while the cache held its waveform lock.
    const QImage drawn = first.toImage();
    bool line = false;
    // The search stops at the first pixel that differs from the background colour, which is enough
    // to show that samples reached the drawing.
    for (int x = 0; x < width && !line; ++x) {
        for (int y = 0; y < 35 && !line; ++y) line = drawn.pixelColor(x, y) != QColor(5, 82, 104);
    }
    EXPECT_TRUE(line);

    mRuler.setZoomLevel(10);
    const int closer = timeline->frameToPosition(frames);
    EXPECT_GT(closer, width);
    const QPixmap second = timelineWaveform(tone);
    EXPECT_EQ(second.size(), QSize(closer, 35));
    EXPECT_NE(second.cacheKey(), first.cacheKey()) << "a new zoom level renders again";
    mRuler.setZoomLevel(9);
    EXPECT_EQ(timelineWaveform(tone).cacheKey(), first.cacheKey());

    const QString unreadable = QString::fromStdString(mFolder.write("noise.mp3", "not a sound"));
    EXPECT_TRUE(timelineWaveform(unreadable).isNull());
    EXPECT_TRUE(timelineWaveform(unreadable).isNull());
}

TEST_F(ImageCacheTest, PicturesShareTheBudgetAndTheLeastRecentlyUsedGoFirst) {
    Settings::setInt("cache/imageBudgetMiB", 4);
    QStringList paths;
    for (int i = 0; i < 10; ++i) {
        paths << picture(qPrintable(QStringLiteral("tile%1.png").arg(i)), {512, 512},
                         QColor(20 * i, 80, 200));
    }
    // A 512 by 512 tile is not scaled down and takes 4 bytes a pixel, which is exactly 1 MiB. The
    // budget of 4 MiB therefore holds four tiles.
    const qint64 oneTile = PictureStore::bytesOf(cache().roundedThumbnail(paths[0], 0, false));
    ASSERT_EQ(oneTile, 512 * 512 * 4);
    const qint64 kept = cache().roundedThumbnail(paths[0], 0, false).cacheKey();
    QList<qint64> keys{kept};
    for (int i = 1; i < 10; ++i) {
        keys << cache().roundedThumbnail(paths[i], 0, false).cacheKey();
        // Asking for tile 0 after each new tile keeps it recently used. With tiles 0 to 3 held,
        // tile 4 pushes out tile 1, and at the end 0, 7, 8 and 9 remain.
        EXPECT_EQ(cache().roundedThumbnail(paths[0], 0, false).cacheKey(), kept) << i;
        EXPECT_LE(cache().heldBytes(), 4 * 1024 * 1024) << i;
    }
    // The newest three and the one asked for again are held; the rest went.
    for (int i = 7; i < 10; ++i)
        EXPECT_EQ(cache().roundedThumbnail(paths[i], 0, false).cacheKey(), keys[i]) << i;
    const QPixmap remade = cache().roundedThumbnail(paths[1], 0, false);
    EXPECT_NE(remade.cacheKey(), keys[1]);
    // Tile 1 was made with red 20 * 1 = 20, and x = 400 lies in the coloured right half, so this
    // shows that the remade picture comes from the right file.
    EXPECT_EQ(remade.toImage().pixelColor(400, 10), QColor(20, 80, 200));
    EXPECT_LE(cache().heldBytes(), 4 * 1024 * 1024);

    // A picture that gave nothing costs nothing and is not tried again.
    const int grabbed = cache().framesGrabbed();
    const QString broken = copyOf("helper_truncated.mp4", "budget.mp4");
    EXPECT_TRUE(cache().videoFirstFrame(broken).isNull());
    // These five tiles are 5 MiB passing through a 4 MiB budget, enough to push out older
    // pictures, yet the remembered failure must survive them.
    for (int i = 2; i < 7; ++i) cache().roundedThumbnail(paths[i], 0, false);
    EXPECT_TRUE(cache().videoFirstFrame(broken).isNull());
    EXPECT_EQ(cache().framesGrabbed(), grabbed + 1);
}
