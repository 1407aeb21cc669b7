/*
 * Exercises the timeline's track headers, first one header widget at a time and then the scrolling
 * column that holds them. Small helpers find a header's controls by type and position, so the
 * tests drive the same buttons and slider a user would and then compare what signal spies
 * recorded. Each test builds its own widgets and shares no state with the others. The column test
 * calls the drag handlers directly and records the signals they emit.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDragMoveEvent>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "editor/timeline/TrackSettingListWidget.h"
#include "editor/timeline/TrackSettingWidgetItem.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CSlider.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The header's controls in layout order: visibility, then sound.
CPushButton* visibilityButton(TrackSettingWidgetItem& header) {
    // The lookup goes by the order in which Qt finds the children, so a push button added ahead of
    // this one would shift both helpers to the wrong control.
    return header.findChildren<CPushButton*>().at(0);
}
CPushButton* audioButton(TrackSettingWidgetItem& header) {
    return header.findChildren<CPushButton*>().at(1);
}
CSlider* slider(TrackSettingWidgetItem& header) {
    return header.findChild<CSlider*>();
}

// Takes the first argument of every recorded emission, in order, so one comparison checks the
// count, the sequence and the values together.
QList<int> values(const QSignalSpy& spy) {
    QList<int> out;
    for (const QList<QVariant>& call : spy) out << call.at(0).toInt();
    return out;
}

// The column with its drag handlers callable: the drags that reach them
// come with the library's drag sources.
struct OpenColumn : TrackSettingListWidget {
    using TrackSettingListWidget::dragLeaveEvent;
    using TrackSettingListWidget::dragMoveEvent;
    using TrackSettingListWidget::dropEvent;
};

// A header as its row makes it: inside a shown parent, with the row's
// audio controls.
struct ShownHeader {
    explicit ShownHeader(int kind) : header(new TrackSettingWidgetItem(kind, &parent)) {
        // The header is told here whether to show its sound controls, so the test below checks
        // that it obeys this call, not that it works the answer out from its kind.
        header->setAudioControlsVisible(kind == 1 || kind == 2);
        parent.show();
    }
    // Must stay declared before the header: members are initialised in this order, and the
    // header's constructor takes this widget's address. As the Qt parent it also deletes the
    // header.
    QWidget parent;
    TrackSettingWidgetItem* header;
};

}  // namespace

TEST(TrackHeaders, MediaAndAudioHeadersAloneShowTheSoundControls) {
    const int kinds[] = {1, 2, 3, 4, 5, 7};
    for (int kind : kinds) {
        ShownHeader shown(kind);
        TrackSettingWidgetItem& header = *shown.header;
        const bool sound = kind == 1 || kind == 2;
        EXPECT_FALSE(header.kindIcon().isNull()) << kind;
        EXPECT_TRUE(header.findChild<QLabel*>()->isVisibleTo(&shown.parent)) << kind;
        EXPECT_TRUE(visibilityButton(header)->isVisibleTo(&shown.parent)) << kind;
        EXPECT_EQ(audioButton(header)->isVisibleTo(&shown.parent), sound) << kind;
        EXPECT_EQ(slider(header)->isVisibleTo(&shown.parent), sound) << kind;
        EXPECT_EQ(header.audioControlsVisible(), sound) << kind;
        EXPECT_EQ(header.volume(), 100) << kind;
        EXPECT_EQ(header.width(), 200) << kind;
    }
    // Kind 0 has no icon, yet a header can still be built for it, here without a parent.
    EXPECT_TRUE(TrackSettingWidgetItem(0).kindIcon().isNull());
}

TEST(TrackHeaders, TheTogglesAndTheSliderReportAsTheyDriveEachOther) {
    ShownHeader shown(1);
    TrackSettingWidgetItem& header = *shown.header;
    QSignalSpy visible(&header, &TrackSettingWidgetItem::signal_visibleChange);
    QSignalSpy volume(&header, &TrackSettingWidgetItem::signal_audioChange);

    QTest::mouseClick(visibilityButton(header), Qt::LeftButton);
    QTest::mouseClick(visibilityButton(header), Qt::LeftButton);
    // Stops the test if the count is off, since the indexed reads below need both entries.
    ASSERT_EQ(visible.count(), 2);
    EXPECT_FALSE(visible.at(0).at(0).toBool());
    EXPECT_TRUE(visible.at(1).at(0).toBool());

    // Muting and unmuting: 0, then 100, whatever the slider showed.
    slider(header)->setValue(80);
    // Drops what moving the slider to 80 reported, leaving only the two clicks to be compared.
    volume.clear();
    QTest::mouseClick(audioButton(header), Qt::LeftButton);
    QTest::mouseClick(audioButton(header), Qt::LeftButton);
    EXPECT_EQ(values(volume), QList<int>({0, 100}));

    // The slider down to 0 mutes; up from 0 unmutes, which restores 100 on
    // the way, then reports the slider's value.
    slider(header)->setValue(0);
    EXPECT_EQ(audioButton(header)->styleSheet(),
              "QPushButton{border-image: url(:trackIcons/trackIcons/no_audio.png);}");
    volume.clear();
    slider(header)->setValue(30);
    // The slider's own value comes last, so a listener that keeps the latest report ends at 30,
    // not 100.
    EXPECT_EQ(values(volume), QList<int>({100, 30}));
    EXPECT_EQ(audioButton(header)->styleSheet(),
              "QPushButton{border-image: url(:trackIcons/trackIcons/audio.png);}");
}

// The column scrolls only as it is told, and hands drags on with the flag
// false.
TEST(TrackHeaders, TheColumnFollowsItsScrollValueAndPassesDragsOn) {
    // The container owns the column, as the timeline's layout then does.
    auto* list = new OpenColumn();
    std::unique_ptr<QWidget> container(list->containerWidget());
    OpenColumn& column = *list;
    // A scroll bar clamps its value to its range. The 300 pixel container less its margins of 40
    // and 10 leaves the column at most 250, so 1000 pixels of content keep 120 within reach.
    column.mContentWidget->setFixedHeight(1000);
    container->resize(200, 300);
    container->show();
    EXPECT_EQ(container->width(), 200);
    EXPECT_EQ(container->layout()->contentsMargins(), QMargins(0, 40, 0, 10));
    column.setScrollValue(120);
    EXPECT_EQ(column.verticalScrollBar()->value(), 120);
    // A delta of -120 is one notch down, which would move an ordinary scroll area past 120.
    QWheelEvent down(QPointF(5, 5), column.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(column.viewport(), &down);
    EXPECT_EQ(column.verticalScrollBar()->value(), 120) << "the wheel does not scroll the column";

    QStringList passed;
    // The flag is formatted as a number, so false reads as 0 in the recorded text.
    QObject::connect(
        &column, &TrackSettingListWidget::signal_dragMoveEvent,
        [&](QDragMoveEvent*, bool fromView) { passed << QStringLiteral("move %1").arg(fromView); });
    QObject::connect(
        &column, &TrackSettingListWidget::signal_dragLeaveEvent,
        [&](QDragLeaveEvent*, bool fromView) { passed << QStringLiteral("leave %1").arg(fromView); });
    QObject::connect(&column, &TrackSettingListWidget::signal_dropEvent,
                     [&](QDropEvent*, bool fromView) { passed << QStringLiteral("drop %1").arg(fromView); });
    QMimeData payload;
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    column.dragMoveEvent(&move);
    QDragLeaveEvent leave;
    column.dragLeaveEvent(&leave);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    column.dropEvent(&drop);
    EXPECT_EQ(passed, QStringList({"move 0", "leave 0", "drop 0"}));
}
