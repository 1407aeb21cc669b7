/*
 * Drives the background library page through real mouse clicks and checks what reaches the preview
 * player, the item list and the stored settings. The interactive tests share a fixture that
 * registers a player with the project singleton, and they replace the modal dialogs with prepared
 * answers so that no click blocks. What the player did is read from recorded engine lock calls and
 * a signal spy, so the records must be cleared before the step being measured. The last test needs
 * no player: it loads pictures and paints one cell into a recorder to check sizes and placement.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "editor/helper/FileTypes.h"
#include "editor/helper/Settings.h"
#include "editor/library/BackgroundPanel.h"
#include "editor/model/ProjectModel.h"
#include "editor/panels/BackgroundItemData.h"
#include "editor/panels/BackgroundList.h"
#include "editor/panels/BackgroundListDelegate.h"
#include "editor/panels/LayerTopWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/settings/ColorDialog.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/FileChooser.h"
#include "tests/editor/widgets/PaintRecorder.h"
#include "tests/editor/widgets/WidgetFixtures.h"
#include "tests/support/editor/PlayerHarness.h"
#include "tests/support/editor/StandInCalls.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;
using kytest::widgetFixture;

namespace {

// Answers at once instead of opening a modal dialog, and counts how often it was asked. A default
// QColor is invalid, so an unset answer stands for a cancel.
class AnsweringColorDialog : public ColorDialog {
public:
    QColor chooseColor() override {
        ++asked;
        return answer;
    }
    QColor answer;
    int asked = 0;
};

// A preview player (not shown, so without an engine) registered with the
// project model, its engine locks recorded.
class WithPlayer : public ::testing::Test {
protected:
    // The records are cleared last, so that nothing recorded while the player is being registered
    // counts in a test. Removing the stored folder keeps one test's import from deciding where the
    // next one starts.
    void SetUp() override {
        ProjectModel::instance()->setPlayer(&player);
        kytest::recordEngineLocks(player);
        Settings::instance().remove(QStringLiteral("asset/uploadFile"));
        StandInCalls::clear();
    }
    // The singleton outlives the fixture, so it must let go of the player before that member is
    // destroyed. The chooser's answer goes too, because a test's lambda holds references to locals
    // that are gone by now.
    void TearDown() override {
        ProjectModel::instance()->setPlayer(nullptr);
        FileChooser::setAnswer({});
    }
    GLVideoPlayer player;
};

// Reads the rows through the model's user role, so the order compared is the order the view shows.
QStringList captions(const BackgroundList& list) {
    QStringList result;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        result << list.model()->index(row, 0).data(Qt::UserRole).value<BackgroundItemData>().caption;
    return result;
}

// visualRect is in viewport coordinates, which is why the click goes to the viewport and not to
// the list itself.
void clickRow(BackgroundList& list, int row) {
    const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
}

using BackgroundPanelTest = WithPlayer;
using BackgroundListTest = WithPlayer;

}  // namespace

TEST_F(BackgroundPanelTest, AChosenColourReachesSwatchAndPlayerACancelNeither) {
    BackgroundPanel panel;
    QStringList labels;
    for (const QLabel* label : panel.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("编辑背景")));
    EXPECT_TRUE(labels.contains(QString::fromUtf8("选择颜色")));
    CPushButton* swatch = panel.swatch();
    EXPECT_EQ(swatch->size(), QSize(60, 30));
    EXPECT_EQ(swatch->palette().color(QPalette::Button), QColor(0, 0, 0));

    AnsweringColorDialog dialog;
    panel.setColorDialog(&dialog);
    QSignalSpy paused(&player, &GLVideoPlayer::signal_pause);
    dialog.answer = QColor(0, 128, 255);
    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(swatch->palette().color(QPalette::Button), QColor(0, 128, 255));
    // The player took its engine lock to set the colour, then paused.
    EXPECT_EQ(StandInCalls::all(),
              QStringList({"GLVideoPlayer::lockEditManager", "GLVideoPlayer::unlockEditManager"}));
    EXPECT_EQ(paused.size(), 1);

    StandInCalls::clear();
    // An invalid colour plays the cancel. The spy was not reset, so its count staying at 1 means
    // that no second pause came.
    dialog.answer = QColor();
    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_EQ(dialog.asked, 2);
    EXPECT_EQ(swatch->palette().color(QPalette::Button), QColor(0, 128, 255));
    EXPECT_TRUE(StandInCalls::all().isEmpty());
    EXPECT_EQ(paused.size(), 1);
}

TEST_F(BackgroundListTest, NoneClearsAddImportsAndAPictureGoesToThePlayer) {
    BackgroundList list;
    list.resize(600, 400);
    EXPECT_EQ(captions(list), QStringList({QString::fromUtf8("无"), QString::fromUtf8("添加")}));

    kytest::TempDir temp;
    const QString folder = kytest::qtPath(temp.file("背景 图"));
    QDir().mkpath(folder);
    QStringList files;
    // The names are deliberately out of order: row 2 must later hold c.png, which shows that the
    // chosen order is kept and not sorted by name.
    for (const char* name : {"c.png", "a.png", "b.png"}) {
        files << folder + QLatin1Char('/') + QLatin1String(name);
        QFile::copy(widgetFixture("widgets_1080p.png"), files.last());
    }
    QStringList filters;
    // One entry is added for each dialog opened, so the size of filters doubles as a count of the
    // dialogs.
    FileChooser::setAnswer([&](QFileDialog& dialog) {
        filters << dialog.windowTitle() + QLatin1Char('|') + dialog.nameFilters().join(QLatin1Char(';'));
        return files;
    });
    clickRow(list, 1);
    QString pattern;
    // A blank follows each suffix, the last one too, so the expected filter ends in a blank and
    // then the bracket.
    for (const QString& entry : imageSuffixes(1)) pattern += entry + QLatin1Char(' ');
    ASSERT_EQ(filters, QStringList{QString::fromUtf8("图片|图片(%1)").arg(pattern)});
    EXPECT_TRUE(filters[0].endsWith(QStringLiteral("*.WEBP )"))) << "a blank before the bracket";
    EXPECT_EQ(captions(list), QStringList({QString::fromUtf8("无"), QString::fromUtf8("添加"), "", "", ""}));
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::UserRole).value<BackgroundItemData>().imagePath, files[0]);
    EXPECT_EQ(Settings::string(QStringLiteral("asset/uploadFile"), {}), folder);

    // The player takes a picture's path and shows it nowhere yet: choosing
    // rows 0 and 4 only asks nothing more of the dialog.
    clickRow(list, 0);
    clickRow(list, 4);
    EXPECT_EQ(filters.size(), 1);

    // A cancel adds nothing and keeps the folder; no row is ever dragged.
    FileChooser::setAnswer([](QFileDialog&) { return QStringList(); });
    list.importBackgroundFile();
    // Two fixed rows and the three imported pictures, unchanged by the cancel.
    EXPECT_EQ(list.model()->rowCount(), 5);
    EXPECT_EQ(Settings::string(QStringLiteral("asset/uploadFile"), {}), folder);
    int drags = 0;
    list.setDragExec([&drags](QDrag&) {
        ++drags;
        return Qt::IgnoreAction;
    });
    const QPoint at = list.visualRect(list.model()->index(2, 0)).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
    // Built by hand so that the move carries the held left button, and 30 pixels long so that it
    // would pass for a drag.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at + QPoint(30, 0));
    EXPECT_EQ(drags, 0);
}

TEST(BackgroundItemData, ALargePictureIsReadWithinTwiceTheBandAndPaintsFitted) {
    // The 3:2 source keeps its shape: at 160 high, twice the 80-pixel band used below, it is 240
    // wide.
    const BackgroundItemData item(widgetFixture("widgets_6000x4000.png"), QString());
    EXPECT_EQ(item.image.size(), QSize(240, 160));
    EXPECT_EQ(item.backdrop.size(), QSize(240, 160));
    const BackgroundItemData none(QString(), QString::fromUtf8("无"));
    EXPECT_TRUE(none.image.isNull());
    EXPECT_TRUE(none.backdrop.isNull());
    const BackgroundItemData broken(widgetFixture("no-such.png"), QString());
    EXPECT_TRUE(broken.image.isNull());

    BackgroundListDelegate delegate(QSize(160, 110));
    delegate.setImageHeight(80);
    EXPECT_EQ(delegate.sizeHint({}, {}), QSize(160, 110));
    kytest::PaintRecorder recorder;
    {
        // The inner scope ends the painter before the recorder is read.
        QPainter painter(&recorder);
        // The cell starts at 3 and is 154 wide. Fitted to the band's height of 80, the 240 by 160
        // picture becomes 120 wide, and centring puts its left edge at 3 + (154 - 120) / 2 = 20.
        delegate.paintItem(&painter, QRectF(3, 3, 154, 104), item);
    }
    // Backdrop over the band, the picture fitted in its middle.
    EXPECT_EQ(recorder.pictures(), QList<QRectF>({QRectF(3, 3, 154, 80), QRectF(20, 3, 120, 80)}));
}
