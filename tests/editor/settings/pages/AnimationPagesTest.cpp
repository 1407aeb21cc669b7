// The animation pages of media, sticker and text clips: the preset lists,
// and what a tile click gives the selected clip in the engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStackedLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/model/TrackItemModel.h"
#include "editor/settings/AssetAnimationSettingPanel.h"
#include "editor/settings/StickerAnimationSettingPanel.h"
#include "editor/settings/TextAnimationSettingPanel.h"
#include "editor/widgets/ListWidget.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Holds what differs between the clip kinds, so both tests can run the same steps on each row of
// the table. A test builds the page with make, picks the clip by kind, and reads the result
// through effectLine.
struct AnimationPage {
    const char* name;
    int kind;
    // Hands out a raw pointer the caller owns; the tests put it into a unique_ptr at once.
    std::function<AnimationPresetSettingPanel*()> make;
    // The picture's size alone. The list item is expected to be 12 wider and 30 taller.
    QSize tileSize;
    // Folder of the first preset in each list: entrance, exit, loop.
    const char* firstPresets[3];
    // How the engine state names the clip's animations.
    const char* effectLine;
};

// The lambda's declared return type turns each page into its base class pointer, which lets three
// unrelated page classes share one table column.
template <class Page>
std::function<AnimationPresetSettingPanel*()> maker() {
    return [] { return new Page; };
}

// Each first preset must end in the single digit 1, because the list test swaps that last
// character to get the other four folders.
const AnimationPage kPages[] = {
    {"media",
     TrackContentMedia,
     maker<AssetAnimationSettingPanel>(),
     QSize(67, 120),
     {"/EditAsset/videoAnimation/entrance/ve1", "/EditAsset/videoAnimation/exit/vx1",
      "/EditAsset/videoAnimation/loop/vl1"},
     "animation "},
    {"sticker",
     TrackContentSticker,
     maker<StickerAnimationSettingPanel>(),
     QSize(95, 95),
     {"/EditAsset/stickerAnimation/entrance/se1", "/EditAsset/stickerAnimation/exit/KYZU1",
      "/EditAsset/stickerAnimation/loop/sl1"},
     "track animation "},
    {"text",
     TrackContentText,
     maker<TextAnimationSettingPanel>(),
     QSize(95, 95),
     {"/EditAsset/textAnimation/entrance/te1", "/EditAsset/textAnimation/exit/tx1",
      "/EditAsset/textAnimation/loop/tl1"},
     "text animation "},
};

}  // namespace

class AnimationPages : public kytest::ClipKindsFixture {
protected:
    // The clip's animations as the engine holds them.
    QStringList animations(const AnimationPage& page) {
        QStringList out;
        for (const QString& line : engine().split(QLatin1Char('\n'))) {
            // The prefix has to stand at the start of the line: "animation " also occurs inside
            // "track animation " and "text animation ", so a search anywhere in the line would mix
            // the kinds. What is kept begins after the prefix's trailing space.
            if (line.startsWith(QLatin1String(page.effectLine))) out << line.mid(strlen(page.effectLine));
        }
        return out;
    }
    // A click on the list's tile; the redraws it gave.
    int click(AnimationPresetSettingPanel& page, int role, int row) {
        // Cleared before the click so that the returned count covers this click alone.
        kytest::StandInCalls::clear();
        kytest::clickTile(*page.list(role), row);
        return redraws();
    }
};

TEST_F(AnimationPages, EachListHoldsNoneAddAndFivePresetsEntranceFirst) {
    const QString root = QCoreApplication::applicationDirPath();
    for (const AnimationPage& kind : kPages) {
        std::unique_ptr<AnimationPresetSettingPanel> page(kind.make());
        auto* stack = page->findChild<QStackedLayout*>();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->currentWidget(), page->list(0)) << kind.name;
        // The role is at once the index of the list, of its widget in the stack and of its folder
        // in firstPresets: 0 entrance, 1 exit, 2 loop.
        for (int role = 0; role < 3; ++role) {
            ListWidget& list = *page->list(role);
            EXPECT_EQ(stack->widget(role), &list) << kind.name;
            // None, add and five presets make 7. It is an ASSERT because the rows up to 6 are read
            // below.
            ASSERT_EQ(list.count(), 7) << kind.name;
            EXPECT_TRUE(kytest::tileOf(list, 0)->picturePath().endsWith(QStringLiteral("/none.png")));
            EXPECT_TRUE(kytest::isAddTile(list, 1)) << kind.name;
            QString first = root + QString::fromUtf8(kind.firstPresets[role]);
            for (int index = 1; index <= 5; ++index) {
                // Swaps the last digit in place: "ve1" becomes "ve" and again "ve1" on the first
                // pass, then "ve2" up to "ve5". This holds only while the number has one digit.
                first.chop(1);
                first += QString::number(index);
                // Rows 0 and 1 are none and add, so preset 1 sits in row 2 and preset 5 in row 6.
                EXPECT_EQ(kytest::tileOf(list, index + 1)->path(), first) << kind.name;
            }
            // For media 67 x 120 gives 79 x 150; for the square tiles 95 x 95 gives 107 x 125.
            EXPECT_EQ(list.item(2)->sizeHint(), kind.tileSize + QSize(12, 30)) << kind.name;
        }
        // Page 2 is the last valid one; the calls with -1 and 3 on either side of the range must
        // leave it showing.
        page->setCurrentPage(2);
        page->setCurrentPage(-1);
        page->setCurrentPage(3);
        EXPECT_EQ(stack->currentWidget(), page->list(2)) << kind.name;
    }
}

TEST_F(AnimationPages, ATileReplacesTheClipsAnimationOfItsRoleAndRedrawsOnce) {
    for (const AnimationPage& kind : kPages) {
        const std::string name = kind.name;
        std::unique_ptr<AnimationPresetSettingPanel> page(kind.make());
        // Connected before the first click, as the redraw counts below depend on it.
        redrawOnChange(*page);
        TrackControllerItem* item = clip(kind.kind);
        // At 1.5 s the entrance and exit are expected to last 0.5 and the loop the full 1.5, so
        // the lengths tell them apart.
        item->itemModel()->setDuration(1.5);
        select(item);
        QSignalSpy changes(page.get(), &ScrollSettingPanel::signal_ValueChangged);

        EXPECT_EQ(click(*page, 0, 2), 1) << name;
        QStringList shown = animations(kind);
        ASSERT_EQ(shown.size(), 1) << name;
        // The follow number is the list's role plus one. The spaces around the pattern keep it
        // from matching part of a longer number.
        EXPECT_TRUE(shown[0].contains(QStringLiteral(" 0+0.5 follow 1 extend 2 ")))
            << name << shown[0].toStdString();

        click(*page, 1, 2);
        click(*page, 2, 2);
        shown = animations(kind);
        // The three roles live side by side: a click in one list must not push out another list's
        // animation.
        ASSERT_EQ(shown.size(), 3) << name << shown.join('|').toStdString();
        EXPECT_EQ(shown.filter(QStringLiteral(" 0+0.5 follow 2 extend 2 ")).size(), 1)
            << name << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown.filter(QStringLiteral(" 0+1.5 follow 3 extend 0 ")).size(), 1) << name;

        // The second entrance replaces the first; exit and loop stay.
        const QStringList exitAndLoop =
            shown.filter(QStringLiteral(" extend 2 ")).filter(QStringLiteral("follow 2")) +
            shown.filter(QStringLiteral("follow 3"));
        // value(0) gives an empty string when nothing matches, where an index would assert.
        const QString firstEntrance = shown.filter(QStringLiteral("follow 1")).value(0);
        EXPECT_EQ(click(*page, 0, 3), 1) << name;
        shown = animations(kind);
        ASSERT_EQ(shown.size(), 3) << name;
        // Rebuilt as exit, then loop, the order exitAndLoop was put together in, so this
        // comparison does not depend on the order of the engine's lines.
        EXPECT_EQ(shown.filter(QStringLiteral("follow 2")) + shown.filter(QStringLiteral("follow 3")),
                  exitAndLoop)
            << name;
        ASSERT_EQ(shown.filter(QStringLiteral("follow 1")).size(), 1) << name;
        EXPECT_NE(shown.filter(QStringLiteral("follow 1"))[0], firstEntrance) << name;

        // None removes the entrance; none again, or a folder that is not
        // there, changes nothing but still redraws.
        EXPECT_EQ(click(*page, 0, 0), 1) << name;
        EXPECT_EQ(animations(kind), exitAndLoop) << name;
        // The whole engine state, not just this kind's lines, so that a side effect elsewhere
        // would show too.
        const QString before = engine();
        EXPECT_EQ(click(*page, 0, 0), 1) << name;
        ListWidget& exits = *page->list(1);
        // Adds a tile at the end of the exit list, which is why the click goes to count() - 1.
        exits.addItem(QCoreApplication::applicationDirPath() + QStringLiteral("/EditAsset/absent"), 0);
        EXPECT_EQ(click(*page, 1, exits.count() - 1), 1) << name;
        EXPECT_EQ(engine(), before) << name;
        // One signal for each of the seven clicks so far, including the two that changed nothing.
        EXPECT_EQ(changes.count(), 7) << name;

        // A clip of 3 s gets a whole second.
        item->itemModel()->setDuration(3.0);
        // The entrance was removed above, so this click sets a new one, measured against the new
        // duration.
        click(*page, 0, 2);
        EXPECT_EQ(animations(kind).filter(QStringLiteral(" 0+1 follow 1 extend 2 ")).size(), 1) << name;
        // Refreshing the page from the model must not announce a change: the eighth signal belongs
        // to the click.
        page->updateParamToModel();
        EXPECT_EQ(changes.count(), 8) << name;
    }
}
