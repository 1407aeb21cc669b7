/*
 * Checks what a drag out of an asset list carries: a payload with the clip's data and width, and
 * the picture shown under the pointer. Both widths follow the timeline's current scale, so the
 * fixture puts a ruler at a known scale before each of its tests. The list view and the icon list
 * pass different styles, which set the width limit and the rounding of media pictures. The last
 * test follows a whole run, from the kind announced to the timeline until the drag object is gone.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/DragData.h"
#include "editor/widgets/DragStart.h"
#include "tests/editor/widgets/WidgetFixtures.h"
#include "tests/support/editor/TimelineRuler.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::widgetFixture;

namespace {

int timelineWidth(int frames) {
    // The answer depends on the ruler's scale at the moment of the call, so expected widths must
    // be worked out after the scale is set.
    return TrackControllerManager::instance()->frameToPosition(frames);
}

int screenWidth() {
    return QGuiApplication::primaryScreen()->availableGeometry().width();
}

AssetItemData entry(int kind, int mediaType, int frames, const QString& path, const QString& name = {}) {
    AssetItemData item;
    item.kind = kind;
    item.mediaType = mediaType;
    item.durationFrames = frames;
    item.path = path;
    item.fileName = name;
    return item;
}

bool hasWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Looks for the name's white text. The limit of 240 accepts slightly blended pixels,
            // and none of the tile colours tested passes it: each has a channel of 152 or less.
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240) return true;
        }
    }
    return false;
}

// A ruler at its first scale: 4 pixels a frame, so that a minute is wider
// than either width limit.
class DragStartTest : public ::testing::Test {
protected:
    void SetUp() override { kytest::TimelineRuler::useFirstScale(mRuler.ruler()); }

    kytest::TimelineRuler mRuler;
};

}  // namespace

TEST_F(DragStartTest, TheTenSecondVideoAtZoomTwelveIsATwoHundredPixelStrip) {
    mRuler.setZoomLevel(12);
    const AssetItemData video(widgetFixture("widgets_10s.mp4"), 1);
    // At this zoom the 250 frames of ten seconds take 200 pixels, or 0.8 pixels a frame.
    EXPECT_EQ(DragStart::makePayload(video, DragStart::listViewStyle())->width, 200);
    EXPECT_EQ(DragStart::makePicture(video, DragStart::listViewStyle()).size(), QSize(200, 50));
}

TEST_F(DragStartTest, PayloadAndPictureTakeTheClipsWidthAtTheTimelinesScale) {
    kytest::useWidgetTestFont();
    const QString video = widgetFixture("widgets_10s.mp4");
    const QString still = widgetFixture("widgets_1080p.png");
    const QString minute = widgetFixture("widgets_minute.wav");
    const DragStyle list = DragStart::listViewStyle();
    const DragStyle icons = DragStart::iconListStyle();
    ASSERT_EQ(list.widthLimit, screenWidth());
    ASSERT_EQ(icons.widthLimit, 4096);
    // 180000 frames, at 4 pixels each 720000 pixels wide, far beyond both limits.
    const int twoHours = 2 * 3600 * 25;
    // 1500 frames at 4 pixels make 6000.
    const int minuteWave = timelineWidth(60 * 25);
    ASSERT_GT(minuteWave, 4096) << "the minute's waveform is wider than either limit";
    struct Case {
        const char* what;
        AssetItemData item;
        DragStyle style;
        // Kept apart from the picture's size, because the two differ for some kinds.
        int payloadWidth;
        QSize picture;
    };
    // Videos have payload and picture cut to the style's limit. A transition's picture is always
    // 60 x 35, though its payload is 125 x 4 = 500 pixels wide. For the first sound the record
    // claims two hours while the file holds a minute: the payload follows the record.
    const Case cases[] = {
        {"10-s video",
         AssetItemData(video, 1),
         list,
         std::min(timelineWidth(250), screenWidth()),
         {std::min(timelineWidth(250), screenWidth()), 50}},
        {"2-h video, list", entry(1, 2, twoHours, video), list, screenWidth(), {screenWidth(), 50}},
        {"2-h video, icons", entry(1, 2, twoHours, video), icons, 4096, {4096, 50}},
        {"still", entry(1, 1, 10, still), list, timelineWidth(10), {timelineWidth(10), 50}},
        {"transition", entry(6, 0, 125, "tr1", "tr1"), list, timelineWidth(125), {60, 35}},
        {"filter", entry(4, 0, 20, "f1", "f1"), icons, timelineWidth(20), {timelineWidth(20), 35}},
        // The waveform is cut to the limit; the clip keeps its whole width.
        {"minute of sound, list",
         entry(2, 3, twoHours, minute),
         list,
         timelineWidth(twoHours),
         {screenWidth(), 35}},
        {"minute of sound, icons", entry(2, 3, 60 * 25, minute), icons, minuteWave, {4096, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<DragData> payload = DragStart::makePayload(c.item, c.style);
        EXPECT_EQ(payload->width, c.payloadWidth);
        EXPECT_EQ(payload->kind, c.item.kind);
        EXPECT_EQ(payload->path, c.item.path);
        EXPECT_EQ(payload->name, c.item.fileName);
        EXPECT_EQ(payload->durationFrames, c.item.durationFrames);
        EXPECT_EQ(DragStart::makePicture(c.item, c.style).size(), c.picture);
    }
}

TEST_F(DragStartTest, TheListViewRoundsMediaPicturesAndTilesShowTheirKind) {
    kytest::useWidgetTestFont();
    const AssetItemData video(widgetFixture("widgets_10s.mp4"), 1);
    const QImage rounded = DragStart::makePicture(video, DragStart::listViewStyle()).toImage();
    const QImage square = DragStart::makePicture(video, DragStart::iconListStyle()).toImage();
    // Alpha 0 in the corner means it was cut away; the icon list leaves it opaque. The pixel at
    // (20, 25) lies well inside, where both styles must show the same picture.
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(square.pixel(0, 0)), 255);
    EXPECT_EQ(rounded.pixelColor(20, 25), square.pixelColor(20, 25));

    struct Case {
        int kind;
        QColor fill;
    };
    for (const Case& c : {Case{3, {255, 236, 139}}, Case{4, {30, 144, 255}}, Case{5, {0, 255, 255}},
                          Case{6, {147, 112, 219}}, Case{7, {152, 245, 255}}}) {
        SCOPED_TRACE(c.kind);
        // 25 frames at 4 pixels give a tile 100 pixels wide, enough for the short name. The fill
        // is sampled at (2, 17), near the left edge at half of the height of 35.
        const QImage tile = DragStart::makePicture(entry(c.kind, 0, 25, "x", QString::fromUtf8("转场")),
                                                   DragStart::listViewStyle())
                                .toImage();
        EXPECT_EQ(tile.pixelColor(2, 17), c.fill);
        EXPECT_TRUE(hasWhite(tile)) << "the name is drawn";
    }
    // A tile too narrow for even the elided name shows no text.
    const QImage narrow =
        DragStart::makePicture(entry(4, 0, 1, "x", QStringLiteral("a long name")), DragStart::listViewStyle())
            .toImage();
    // One frame is 4 pixels wide here.
    ASSERT_LE(narrow.width(), 14);
    EXPECT_FALSE(hasWhite(narrow));
}

// The payload's data lives in its own fields and no format is announced, so a receiver has to cast
// the mime data to DragData to read it. Asking for a common format by name gives nothing either.
TEST(DragStart, APayloadOffersNoMimeData) {
    const std::unique_ptr<DragData> payload = DragStart::makePayload(
        AssetItemData(widgetFixture("widgets_1080p.png"), 1), DragStart::listViewStyle());
    EXPECT_TRUE(payload->formats().isEmpty());
    for (const char* format : {"text/plain", "text/uri-list", "application/x-qt-image", "x-any"}) {
        EXPECT_TRUE(payload->data(QString::fromLatin1(format)).isEmpty()) << format;
    }
    EXPECT_TRUE(payload->text().isEmpty());
    EXPECT_TRUE(payload->urls().isEmpty());
    EXPECT_FALSE(payload->hasImage());
}

TEST(DragStart, TheTimelineKnowsTheDraggedKindWhileTheDragRuns) {
    TrackControllerManager* timeline = TrackControllerManager::instance();
    QWidget list;
    const AssetItemData item = entry(7, 0, 75, "tz1", "tz1");
    int kindDuring = -1;
    QPoint hotSpot;
    QObject* parent = nullptr;
    // Filled inside the callback, because the drag and its payload no longer exist once run()
    // returns.
    DragData seen;
    DragStart::run(&list, item, DragStart::listViewStyle(), [&](QDrag& drag) {
        kindDuring = timeline->draggingType();
        hotSpot = drag.hotSpot();
        parent = drag.parent();
        const auto* payload = dynamic_cast<const DragData*>(drag.mimeData());
        if (payload) {
            seen.kind = payload->kind;
            seen.width = payload->width;
            seen.path = payload->path;
        }
        // Even a refused drop must clear the dragged kind, which is 0 again as soon as run()
        // returns.
        return Qt::IgnoreAction;
    });
    EXPECT_EQ(kindDuring, 7);
    EXPECT_EQ(timeline->draggingType(), 0);
    EXPECT_EQ(hotSpot, QPoint(15, 10));
    EXPECT_EQ(parent, &list);
    EXPECT_EQ(seen.kind, 7);
    EXPECT_EQ(seen.width, timelineWidth(75));
    EXPECT_EQ(seen.path, QStringLiteral("tz1"));
    EXPECT_TRUE(list.findChildren<QDrag*>().isEmpty()) << "the drag is gone with its payload";
}
