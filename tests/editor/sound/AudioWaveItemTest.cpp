/*
 * Feeds the level widget blocks of 16-bit samples and reads the result back from rendered
 * pictures, paint counts and the number of bytes held. The helpers build the sample bytes, render
 * the widget into an image and collect the rows that show the trace colour. In a widget 400 wide
 * the plot starts at column 50 and has 345 columns. The later tests drive recording through fake
 * captures, and the last one uses the widget's own capture.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include "editor/sound/AudioDataSource.h"
#include "editor/sound/AudioWaveItem.h"
#include "tests/support/editor/FakeAudioDevices.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Compared exactly, so a pixel that blends the trace with the background does not count as trace.
const QRgb kTrace = qRgb(0, 255, 0);

QByteArray constantValues(int count, qint16 value) {
    QByteArray bytes(count * 2, Qt::Uninitialized);
    // Each value takes two bytes, low byte first, whatever the byte order of the machine; the loop
    // fills the whole uninitialized array.
    for (int i = 0; i < count; ++i) qToLittleEndian(value, bytes.data() + 2 * i);
    return bytes;
}

QImage render(QWidget& widget) {
    // This format reads back with full alpha, so pixel() can be compared directly with qRgb
    // values.
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

// The rows on which the trace shows, over the whole picture.
QSet<int> traceRows(const QImage& image) {
    QSet<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kTrace) rows.insert(y);
    return rows;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes the event on, so the widget still paints while it is being counted.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

}  // namespace

TEST(AudioWaveItem, BlocksShorterThanThePlotCauseNoRepaint) {
    AudioWaveItem level;
    level.resize(400, 300);
    level.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&level));
    QCoreApplication::processEvents();
    // Installed after the window is exposed and its events are handled, so the first paints of
    // showing it are not counted.
    PaintCounter paints(&level);
    level.updateAudioData(constantValues(300, 1000));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0) << "300 values for 345 plot columns";
    EXPECT_TRUE(traceRows(render(level)).isEmpty());
    // The 300 values from before are still held: with these 100 there are 400, enough for the 345
    // columns.
    level.updateAudioData(constantValues(100, 1000));
    QCoreApplication::processEvents();
    EXPECT_GE(paints.count, 1);
}

TEST(AudioWaveItem, TheTraceShowsOnlyTheLatestWindow) {
    struct Case {
        const char* name;
        QByteArray values;
        // An empty set marks the loud case, where the test asks only that the trace reaches row 0.
        QSet<int> rows;
    };
    // 300 pixels high: the centre is row 150.
    const Case cases[] = {
        {"silence", constantValues(1000, 0), {150}},
        {"loud, then 180000 silent values", constantValues(20000, 20000) + constantValues(180000, 0), {150}},
        {"silence, then loud", constantValues(180000, 0) + constantValues(1000, 32767), {}},
    };
    for (const Case& c : cases) {
        AudioWaveItem level;
        level.resize(400, 300);
        level.updateAudioData(c.values);
        const QSet<int> rows = traceRows(render(level));
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(rows.contains(0)) << c.name << ": full scale reaches the top";
        } else {
            EXPECT_EQ(rows, c.rows) << c.name;
        }
    }
    AudioWaveItem silent;
    silent.resize(400, 300);
    silent.updateAudioData(constantValues(1000, 0));
    const QImage image = render(silent);
    // Silence has to give an unbroken line, so each column from 50 to 393 is checked.
    for (int x = 50; x < 50 + 344; ++x) ASSERT_EQ(image.pixel(x, 150), kTrace) << x;
    EXPECT_NE(image.pixel(50 + 344, 150), kTrace) << "the last column is not drawn";
}

TEST(AudioWaveItem, APictureShowsTheMarginThePlotAndTheTrace) {
    kytest::useWidgetTestFont();
    AudioWaveItem level;
    level.resize(400, 300);
    level.updateAudioData(kytest::pcm16Tone(22050, 2, 44100, 440, 10000));
    const QImage image = render(level);
    EXPECT_EQ(image.pixel(2, 2), qRgb(34, 34, 34));
    EXPECT_EQ(image.pixel(60, 3), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(397, 150), qRgb(34, 34, 34)) << "the right margin";
    // 15000 of 32768 is 0.458 of the 150 rows above the centre, 68.7, which rounds to 69.
    EXPECT_EQ(image.pixel(70, 150 - 69), qRgb(0, 33, 0)) << "the 15k grid line";
    const QSet<int> rows = traceRows(image);
    // An amplitude of 10000 reaches 45.8 rows from the centre, so row 45 is touched on both sides
    // and row 50 is not.
    EXPECT_TRUE(rows.contains(150 - 45) && rows.contains(150 + 45)) << "the tone's peaks";
    EXPECT_FALSE(rows.contains(150 - 50));
}

TEST(AudioWaveItem, ANarrowWidgetDrawsNoTraceAndAWideOneStaysInItsPoints) {
    AudioWaveItem narrow;
    // 55 is the sum of the margins, 50 on the left and 5 on the right, so no plot column is left.
    narrow.resize(55, 300);
    narrow.updateAudioData(constantValues(2000, 10000));
    EXPECT_TRUE(traceRows(render(narrow)).isEmpty());

    AudioWaveItem wide;
    wide.resize(12000, 200);
    wide.updateAudioData(kytest::pcm16Tone(90000, 2, 44100, 440, 20000));
    const QImage image = render(wide);
    bool lastColumnDrawn = false;
    // The plot has 12000 - 55 = 11945 columns and its last one stays empty, so 11943 is the last
    // index drawn. The tone may cross that column at any height, hence the search over all rows.
    for (int y = 0; y < image.height(); ++y) lastColumnDrawn |= image.pixel(50 + 11943, y) == kTrace;
    EXPECT_TRUE(lastColumnDrawn);
}

TEST(AudioWaveItem, TheLabelsReadThousandsAndStayInsideThePlot) {
    const QFont font = kytest::useWidgetTestFont();
    const QFontMetrics metrics(font);
    AudioWaveItem level;
    level.resize(400, 300);
    QStringList texts;
    for (const AudioWaveItem::TickLabel& label : level.tickLabels(metrics)) {
        texts << label.text;
        EXPECT_DOUBLE_EQ(label.box.right(), 50 - 6 - 3) << label.text.toStdString();
        EXPECT_GE(label.box.top(), 0);
        EXPECT_LE(label.box.bottom(), 300);
    }
    // The order counts too: zero, the positive ticks upwards, then the negative ones.
    EXPECT_EQ(texts, QStringList({"0", "5k", "10k", "15k", "20k", "25k", "30k", "-5k", "-10k", "-15k", "-20k",
                                  "-25k", "-30k"}));
    level.resize(400, 60);
    EXPECT_LT(level.tickLabels(metrics).size(), 13) << "labels that would leave the plot are not drawn";
}

TEST(AudioWaveItem, OnlyTheLatestValuesAreKept) {
    AudioWaveItem level;
    level.resize(400, 300);
    // 50000 stereo frames are 100000 values or 200000 bytes, so the limit of 360000 bytes is
    // already passed by the second block.
    const QByteArray block = kytest::pcm16Tone(50000, 2, 44100, 440, 5000);
    for (int i = 0; i < 100; ++i) level.updateAudioData(block);
    EXPECT_EQ(level.heldBytes(), 360000) << "10 million values";
    // Half a value must not push out a whole one, so the count may exceed the limit by one byte.
    // The next byte completes the value, and the oldest value goes.
    level.updateAudioData(QByteArray(1, '\x01'));
    EXPECT_EQ(level.heldBytes(), 360001) << "and half a value still to come";
    level.updateAudioData(QByteArray(1, '\x02'));
    EXPECT_EQ(level.heldBytes(), 360000);
}

TEST(AudioWaveItem, TheCaptureFeedsTheLevelUntilStopped) {
    kytest::FakeAudioCaptures captures;
    AudioWaveItem level;
    level.resize(400, 300);
    // The factory has to be in place before startRecord(), which asks it for the capture.
    level.setCaptureFactory(captures.factory());
    level.startRecord();
    ASSERT_EQ(captures.requested().size(), 1u);
    EXPECT_EQ(captures.requested()[0], kytest::pcm16Format(44100, 2));
    ASSERT_TRUE(captures.push(constantValues(1000, 32767)));
    EXPECT_TRUE(traceRows(render(level)).contains(0));

    QSignalSpy stopped(&level, &AudioWaveItem::sigStopRecordData);
    level.stopRecord();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_TRUE(captures.made()[0]->stopped);
    EXPECT_TRUE(traceRows(render(level)).contains(0)) << "the last trace stays";
    level.startRecord();
    // The fake's record of a capture can still be read after the capture itself is gone, which is
    // how its destruction is seen.
    EXPECT_TRUE(captures.made()[0]->destroyed) << "a new capture replaces the first";

    AudioDataSource source;
    source.open(QIODevice::ReadWrite);
    char byte = 0;
    // The source gives out no data even when opened for reading: -1 is the error result of
    // QIODevice, while 0 would mean nothing to read yet.
    EXPECT_EQ(source.read(&byte, 1), -1);
}

TEST(AudioWaveItem, TheRealCaptureWithoutHardwareDoesNotCrash) {
    AudioWaveItem level;
    level.startRecord();
    QCoreApplication::processEvents();
    level.stopRecord();
    // No stop follows this second start, so the destructor also has to cope with whatever the
    // start left behind.
    level.startRecord();
}
