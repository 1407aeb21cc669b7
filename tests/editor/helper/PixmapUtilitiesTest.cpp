/*
 * Checks the drawing helpers behind the cached pictures: strips that repeat a picture along a
 * clip, rounded corners and blurred edges. The inputs are painted in plain colours, so single
 * pixels at computed positions show where a copy, a corner or a faded edge lies. Comparisons allow
 * some difference where scaling smooths the colours and are exact where pixels must stay as they
 * were.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "editor/helper/PixmapUtilities.h"
#include "tests/support/TempDir.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

const QColor kBands[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
const QColor kStripGrey(30, 30, 30);

// A 160 by 90 picture of four upright bands, 40 pixels each.
QImage bandedPicture() {
    QImage image(160, 90, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < 4; ++i) painter.fillRect(40 * i, 0, 40, 90, kBands[i]);
    return image;
}

// The band at x of a strip whose copies are 80 pixels long, or grey.
QColor bandAt(int x) {
    // Scaled to height 45, a copy is 80 pixels long and a band 20. At x = 190 the offset in the
    // copy is 30, which gives band 1, green.
    return kBands[(x % 80) / 20];
}

// Scaling mixes colours near a band's edge, so a channel may be off by less than 40; the band
// colours differ by far more than that.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

}  // namespace

TEST(PixmapUtilities, AStripRepeatsThePictureAtTheStripsThicknessAndCutsTheLastCopy) {
    struct Case {
        QSize size;
        int type;
        int copies;  // whole or cut copies along the strip
    };
    const Case cases[] = {
        {{400, 45}, 1, 5},  // five whole copies at 0, 80, 160, 240 and 320
        {{220, 45}, 1, 3},  // two whole copies and the left three quarters of a third
        {{200, 45}, 1, 3},  // two whole copies and the left half of a third
        {{45, 200}, 2, 0},  // stacked: a picture lying across the strip
    };
    const QImage picture = bandedPicture();
    for (const Case& c : cases) {
        const QImage strip = imageStrip(picture, c.size, c.type).toImage();
        ASSERT_EQ(strip.size(), c.size);
        if (c.type == 2) {
            // 160 by 90 scaled to width 45: copies 25 pixels high.
            for (int y = 5; y < c.size.height(); y += 25) {
                EXPECT_TRUE(near(strip.pixelColor(5, y), Qt::red)) << y;
                EXPECT_TRUE(near(strip.pixelColor(40, y), Qt::white)) << y;
            }
            continue;
        }
        // Samples at 5, 15, 25 and so on stay five pixels away from the band edges, where
        // smoothing is strongest.
        for (int x = 5; x < c.size.width(); x += 10) {
            EXPECT_TRUE(near(strip.pixelColor(x, 22), bandAt(x))) << c.size.width() << " at " << x;
        }
        // The last pixel must belong to a picture. At width 220 the third copy starts at 160, and
        // x = 219 is the end of its third band.
        EXPECT_NE(strip.pixelColor(c.size.width() - 1, 44), kStripGrey);
    }

    const QImage empty = imageStrip(QList<QImage>{}, {120, 45}, 1).toImage();
    ASSERT_EQ(empty.size(), QSize(120, 45));
    for (const QPoint p : {QPoint(0, 0), QPoint(60, 22), QPoint(119, 44)})
        EXPECT_EQ(empty.pixelColor(p), kStripGrey);
    // A null image and one of width 0 both count as no picture. Scaling to the strip's thickness
    // needs an extent, so they leave the plain grey.
    const QImage nullOnly =
        imageStrip(QList<QImage>{QImage(), QImage(0, 10, QImage::Format_RGB32)}, {50, 45}, 1).toImage();
    EXPECT_EQ(nullOnly.pixelColor(25, 22), kStripGrey);
    // A picture of no extent among others is left out.
    const QImage mixed = imageStrip(QList<QImage>{QImage(), picture}, {160, 45}, 1).toImage();
    EXPECT_TRUE(near(mixed.pixelColor(5, 22), Qt::red));
    // The one usable picture fills the strip alone, so its second copy starts at 80 and x = 85 is
    // red again.
    EXPECT_TRUE(near(mixed.pixelColor(85, 22), Qt::red));

    kytest::TempDir folder;
    const QString file = QString::fromStdString(folder.file("bands.png"));
    ASSERT_TRUE(picture.save(file));
    const QImage fromFile = pixmapStripFromFiles(file, {220, 45}, 1).toImage();
    EXPECT_TRUE(near(fromFile.pixelColor(190, 22), bandAt(190)));
    EXPECT_EQ(pixmapStrip(QPixmap::fromImage(picture), {220, 45}, 1).toImage(),
              imageStrip(picture, {220, 45}, 1).toImage());
}

TEST(PixmapUtilities, RoundingClearsTheCornersAndBlurringFadesTheEdges) {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));

    // Radius 0 must change no pixel, so this comparison is exact.
    const QImage kept = roundedPixmap(picture, 0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(kept.size(), picture.size());
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x)
            ASSERT_EQ(kept.pixelColor(x, y), QColor(200, 120, 40)) << x << "," << y;
    }
    const QImage rounded =
        roundedPixmap(QPixmap::fromImage(picture), 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // For radius 16 the corner's centre is (16, 16), and (2, 2) lies about 19 pixels from it,
    // outside the arc. The points checked next include two on the straight edges, which must stay
    // fully opaque.
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 79), QPoint(119, 79), QPoint(2, 2)}) {
        EXPECT_EQ(rounded.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    }
    for (const QPoint inside : {QPoint(60, 40), QPoint(60, 0), QPoint(0, 40), QPoint(16, 16)}) {
        EXPECT_EQ(rounded.pixelColor(inside), QColor(200, 120, 40)) << inside.x() << "," << inside.y();
    }

    const QImage blurred = blurredImage(picture, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(blurred.size(), picture.size());
    EXPECT_LT(blurred.pixelColor(0, 40).alpha(), 200);
    // A corner fades from two sides and the middle of an edge from one, so the corner must be the
    // more transparent of the two.
    EXPECT_LT(blurred.pixelColor(0, 0).alpha(), blurred.pixelColor(0, 40).alpha());
    EXPECT_GT(blurred.pixelColor(60, 40).alpha(), 200);

    // Null input gives null output in the overloads for pixmaps and for images, so callers may
    // pass on a failed load unchecked.
    EXPECT_TRUE(roundedPixmap(QPixmap(), 16).isNull());
    EXPECT_TRUE(roundedPixmap(QImage(), 16).isNull());
    EXPECT_TRUE(blurredPixmap(QPixmap(), 32).isNull());
    EXPECT_TRUE(blurredImage(QImage(), 32).isNull());
}
