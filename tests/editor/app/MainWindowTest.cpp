#include <gtest/gtest.h>

#include <memory>

#include <QDateTime>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

#include "editor/app/CenterBarWidget.h"
#include "editor/app/EditorStartup.h"
#include "editor/app/FolderDialog.h"
#include "editor/app/MainWidget.h"
#include "editor/app/MainWindow.h"
#include "editor/app/TopBarWidget.h"
#include "editor/helper/Clock.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/timeline/TrackControllerWidget.h"
#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CSlider.h"
#include "tests/support/editor/QtMessages.h"
#include "tests/support/editor/StandInCalls.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// Opens no dialog: it notes the title and returns the prepared answer at once. An empty list plays
// the user who cancels.
class AnsweringDialog : public FolderDialog {
public:
    explicit AnsweringDialog(QStringList answer) : mAnswer(std::move(answer)) {}
    QStringList chooseFolder(const QString& title) override {
        mTitles << title;
        return mAnswer;
    }
    QStringList mTitles;

private:
    QStringList mAnswer;
};

// Stands still, so that the movie's name is known beforehand. The one-digit month, day, minute and
// second show whether the name pads them with zeros.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2021, 3, 3), QTime(14, 5, 9)); }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandInCalls::clear();
        mWindow = showMainWindow();
        // Sizes and events are dependable only once the window is on screen. If this fails, the
        // test body is skipped but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
    }
    void TearDown() override {
        // The window goes before the record is cleared, so that calls made while it closes do not
        // reach the next test.
        mWindow.reset();
        StandInCalls::clear();
    }

    MainWidget& widget() { return *mWindow->mainWidget(); }
    // A splitter is the parent of the widgets put into it, so each is found from one of its parts.
    // This holds only while that part sits directly in the splitter.
    QSplitter& outer() { return *qobject_cast<QSplitter*>(widget().topBar()->parentWidget()); }
    QSplitter& inner() { return *qobject_cast<QSplitter*>(widget().resourceColumn()->parentWidget()); }

    // Resizes the window and lets the layouts settle.
    void resizeTo(int width, int height) {
        mWindow->resize(width, height);
        // Layout requests are posted as events; without this the sizes read next could be the old
        // ones.
        QApplication::processEvents();
    }

    std::unique_ptr<MainWindow> mWindow;
};

}  // namespace

TEST_F(MainWindowTest, TheWindowRegistersItselfAndKeepsItsMinimumSize) {
    EXPECT_EQ(ProjectModel::instance()->mainWindow(), mWindow.get());
    EXPECT_EQ(mWindow->minimumSize(), QSize(1100, 720));
    resizeTo(800, 500);
    EXPECT_EQ(mWindow->size(), QSize(1100, 720));
    // Kept for its address only: the window is gone when it is compared.
    MainWindow* gone = mWindow.get();
    mWindow.reset();
    EXPECT_NE(ProjectModel::instance()->mainWindow(), gone);
    EXPECT_EQ(ProjectModel::instance()->mainWindow(), nullptr);
}

// Sizes at which no part is held at its bounds (the timeline's minimum
// height of 300, the resource column's width of 550 to 800).
TEST_F(MainWindowTest, ExtraRoomGoesSixToThreeInHeightAndThreeToSevenInWidth) {
    resizeTo(1900, 1100);
    const QList<int> heights = outer().sizes();
    const QList<int> widths = inner().sizes();
    // Only the growth is compared, as the starting sizes need not be in proportion. The 300 extra
    // in height split 6 to 3 into 200 and 100, the 600 in width 3 to 7 into 180 and 420. The
    // tolerance of 2 allows for rounding to whole pixels.
    resizeTo(1900 + 600, 1100 + 300);
    const QList<int> tallerHeights = outer().sizes();
    const QList<int> widerWidths = inner().sizes();

    EXPECT_EQ(widget().topBar()->height(), 48);
    EXPECT_EQ(widget().toolBar()->height(), 30);
    EXPECT_EQ(tallerHeights[0] + tallerHeights[2], heights[0] + heights[2]) << "the bars";
    EXPECT_NEAR(tallerHeights[1] - heights[1], 200, 2) << "resources and preview";
    EXPECT_NEAR(tallerHeights[3] - heights[3], 100, 2) << "timeline";
    EXPECT_NEAR(widerWidths[0] - widths[0], 180, 2) << "resource column";
    EXPECT_NEAR(widerWidths[1] - widths[1], 420, 2) << "preview";
}

TEST_F(MainWindowTest, NoPartCollapses) {
    // The window's minimum size, where the parts have the least room to share.
    resizeTo(1100, 720);
    for (QSplitter* splitter : {&outer(), &inner()}) {
        for (int i = 0; i < splitter->count(); ++i) {
            EXPECT_FALSE(splitter->isCollapsible(i)) << i;
        }
    }
    // Asking for nothing of every part leaves each its room.
    outer().setSizes({0, 0, 0, 0});
    inner().setSizes({0, 0});
    QApplication::processEvents();
    for (QSplitter* splitter : {&outer(), &inner()}) {
        for (int size : splitter->sizes()) EXPECT_GT(size, 0);
    }
    EXPECT_EQ(widget().topBar()->height(), 48);
    EXPECT_EQ(widget().toolBar()->height(), 30);
}

TEST_F(MainWindowTest, TheZoomStartsAtNineAndTheRulerAndSliderFollowEachOther) {
    CSlider& slider = *widget().toolBar()->zoomSlider();
    TrackTimeLineView& rulerView = *widget().timelinePanel()->rulerView();
    TrackPainterTimeLine& ruler = *rulerView.ruler();
    EXPECT_EQ(slider.value(), 9);
    EXPECT_EQ(ruler.zoomLevel(), 9);
    // 30 seconds are 750 frames at 25 frames a second, so at level 9 a pixel covers 3.75 frames.
    EXPECT_EQ(ruler.frameToX(750), 200) << "200 pixels per 30 seconds";

    // The wheel over the ruler zooms it, and the slider follows.
    QWheelEvent closer(QPointF(10, 10), rulerView.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, where a scrolling view receives its wheel events. One notch raises the
    // level by one.
    QApplication::sendEvent(rulerView.viewport(), &closer);
    EXPECT_EQ(ruler.zoomLevel(), 10);
    EXPECT_EQ(slider.value(), 10);
    // The slider zooms the ruler.
    slider.setValue(5);
    EXPECT_EQ(ruler.zoomLevel(), 5);
}

TEST_F(MainWindowTest, TheExportCommandNamesTheMovieAfterTheTimeInTheChosenFolder) {
    GLVideoPlayer player;
    // The model outlives this test while the player is a local, so it is taken out again below.
    ProjectModel::instance()->setPlayer(&player);
    const FixedClock clock;
    Clock::install(&clock);
    AnsweringDialog chosen({QString::fromUtf8("/home/用户/导出 视频")});
    AnsweringDialog cancelled({});
    TopBarWidget& bar = *widget().topBar();
    CLabel* exportLabel = bar.findChild<CLabel*>();
    ASSERT_NE(exportLabel, nullptr);

    // The player has no engine yet: it names the movie it cannot export.
    bar.setFolderDialog(&chosen);
    {
        kytest::QtMessages messages;
        // The click tests the label's link to the command as well; the cancelled case further down
        // calls the command directly.
        QTest::mouseClick(exportLabel, Qt::LeftButton);
        // Comparing the whole list also shows that the dialog was asked exactly once.
        EXPECT_EQ(chosen.mTitles, QStringList({QString::fromUtf8("选择导出的文件夹")}));
        const QStringList warnings = messages.lines(QtWarningMsg);
        // Fatal, because the next check reads the first warning.
        ASSERT_EQ(warnings.size(), 1) << messages.all().join('\n').toStdString();
        // The folder's Chinese characters and its space must come through unchanged, followed by
        // the clock's time and the suffix.
        EXPECT_TRUE(warnings[0].contains(QString::fromUtf8("/home/用户/导出 视频/2021-03-03-14-05-09.mp4")))
            << warnings[0].toStdString();
    }

    bar.setFolderDialog(&cancelled);
    {
        // A new capture, so the warning above is not counted. Silence shows that a cancelled
        // choice never reaches the player, which would have warned again.
        kytest::QtMessages messages;
        bar.exportEvent();
        EXPECT_TRUE(messages.all().isEmpty());
    }

    // Both shared places were given addresses of locals, so they are emptied before those locals
    // go.
    Clock::install(nullptr);
    ProjectModel::instance()->setPlayer(nullptr);
}
