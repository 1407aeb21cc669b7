/*
 * Paints list rows into a recording paint device and compares the texts and picture rectangles
 * that the delegate drew, so most checks need no pixels. Selection and background are painted into
 * a real image instead and read back by colour. The fixture fixes the font and the sizes on which
 * the expected numbers depend.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "tests/editor/widgets/AssetLists.h"
#include "tests/editor/widgets/PaintRecorder.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QPixmap solid(int width, int height, QColor colour) {
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

AssetItemData entry(int mediaType, int frames, const QString& name, const QPixmap& thumbnail = {}) {
    AssetItemData item;
    // Media type 3 goes with kind 2, the other types with kind 1.
    item.kind = mediaType == 3 ? 2 : 1;
    item.mediaType = mediaType;
    item.durationFrames = frames;
    item.fileName = name;
    item.thumbnail = thumbnail;
    return item;
}

// Rows 156 x 130 with a 3-pixel margin: the painted rectangle is
// (3, 3, 150, 124) and its thumbnail band the top 80 pixels of it.
class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        kytest::useWidgetTestFont();
        delegate.setThumbnailHeight(80);
        list.setItemDelegate(&delegate);
    }

    // What a row's painting shows.
    void paintRow(int row, int width = 156) {
        // Recordings pile up in the shared recorder, so each painting starts from an empty one.
        recorder.clear();
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 130);
        QPainter painter(&recorder);
        delegate.paint(&painter, option, list.model()->index(row, 0));
    }

    // Declared before the list so that it is destroyed after it: setItemDelegate() takes no
    // ownership, and the list keeps a plain pointer.
    kytest::EntryDelegate delegate{QSize(156, 130)};
    kytest::EntryList list;
    kytest::PaintRecorder recorder;
};

}  // namespace

TEST_F(DelegateTest, TheTilesComeFirstAndEntriesShowThumbnailDurationAndName) {
    list.addNoneItem(1);
    list.addAddItem(2);
    // 90 x 25 = 2250 frames, at 25 a second, are the 00:01:30 expected below.
    AssetItemData video = entry(2, 90 * 25, QStringLiteral("clip.mp4"), solid(1920, 1080, Qt::red));
    video.icon = solid(10, 10, Qt::green);
    list.addEntry(video);
    ASSERT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(delegate.sizeHint({}, list.model()->index(2, 0)), QSize(156, 130));

    struct Case {
        int row;
        QStringList texts;
        QList<QRectF> pictures;
    };
    // Centred in the band at (3, 3, 150, 80): x = 3 + (150 - 24) / 2 = 66 and y = 3 + (80 - 24) /
    // 2 = 31.
    const QRectF tilePicture(66, 31, 24, 24);  // the 48 x 48 icon at half size, centred in the band
    const Case cases[] = {
        {0, {QString::fromUtf8("无")}, {tilePicture}},
        {1, {QString::fromUtf8("添加素材")}, {tilePicture}},
        // The backdrop over the band, then the 1920 x 1080 picture fitted:
        // 142.2 x 80 at 3 + 3.89.
        {2,
         {QStringLiteral("00:01:30"), QStringLiteral("clip.mp4")},
         {QRectF(3, 3, 150, 80), QRectF(6, 3, 142, 80)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        paintRow(c.row);
        EXPECT_EQ(recorder.texts(), c.texts);
        EXPECT_EQ(recorder.pictures(), c.pictures);
    }
}

TEST_F(DelegateTest, OnlyVideosShowADurationAndLongNamesAreElidedTo150Pixels) {
    const QString longName = QString(40, QLatin1Char('W')) + QStringLiteral(".png");
    list.addEntry(entry(1, 150, longName, solid(64, 36, Qt::blue)));
    list.addEntry(entry(3, 250, QStringLiteral("tone.wav")));
    list.addEntry(entry(2, 0, QStringLiteral("empty.mp4")));

    QFont font = kytest::useWidgetTestFont();
    font.setPixelSize(12);
    // The limit of 150 pixels does not grow with the row: at width 400 there would be room for
    // more of the name, yet it is still cut.
    for (int width : {156, 400}) {
        paintRow(0, width);
        ASSERT_EQ(recorder.texts().size(), 1);
        const QString shown = recorder.texts().first();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), 150);
    }
    paintRow(1);
    EXPECT_EQ(recorder.texts(), QStringList({QStringLiteral("tone.wav")}));
    paintRow(2);
    // A video of no frames still shows a duration, while the picture and the sound above record
    // their name alone.
    EXPECT_EQ(recorder.texts(), QStringList({QStringLiteral("00:00:00"), QStringLiteral("empty.mp4")}));
}

TEST_F(DelegateTest, SelectionAndBackgroundFillTheirRectangles) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 10, 40, 40);
    {
        // Each painter lives in its own block, because painting must have ended before the image
        // is read or filled again.
        QPainter painter(&image);
        delegate.drawSelection(&painter, option);
    }
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::black)) << "a row that is not selected gets nothing";
    option.state |= QStyle::State_Selected;
    {
        QPainter painter(&image);
        delegate.drawSelection(&painter, option);
        // Painted after the selection, the background covers it, so the centre reads 39, 39, 39
        // here. The selection's own blue is seen only after the image is cleared and painted
        // without a background.
        delegate.drawBackground(&painter, QRectF(0, 0, 60, 60));
    }
    EXPECT_EQ(image.pixelColor(30, 30), QColor(39, 39, 39));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black)) << "the background's corners are round";
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        delegate.drawSelection(&painter, option);
    }
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0, 92, 255));
}
