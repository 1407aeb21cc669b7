/*
 * Paints rows of the asset, filter, sticker and text lists through their own delegates into a
 * recording device, and compares the texts and picture rectangles that come out. Rows enter
 * through the lists' own add calls or, as hand-made entries, through a subclass that appends to
 * the item model. The painting tests install the test font first, before they build a list. The
 * last test paints nothing: it reads kinds, paths and row counts back after files are added
 * directly or arrive by signal.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStandardItemModel>

#include "editor/panels/AssetList.h"
#include "editor/panels/FilterList.h"
#include "editor/panels/StickerList.h"
#include "editor/panels/TextList.h"
#include "editor/widgets/AssetItemData.h"
#include "tests/editor/widgets/PaintRecorder.h"
#include "tests/editor/widgets/WidgetFixtures.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::widgetFixture;

namespace {

// What painting a row of the list shows: its texts and picture rectangles.
struct Painted {
    QStringList texts;
    QList<QRectF> pictures;
};

// The option's rectangle starts at the origin, so recorded rectangles are in the row's own
// coordinates. Its 160 x 110 is the size the preset lists' delegates give as their hint.
Painted paintRow(QAbstractItemView& list, int row) {
    kytest::PaintRecorder recorder;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 160, 110);
    {
        // The painter has a block of its own so that painting has ended before the recorder is
        // read.
        QPainter painter(&recorder);
        list.itemDelegate()->paint(&painter, option, list.model()->index(row, 0));
    }
    return {recorder.texts(), recorder.pictures()};
}

// At 40 x 20 the picture's own, halved and fitted sizes all differ, so the recorded rectangle
// tells which of them the delegate used.
AssetItemData namedNone() {
    AssetItemData item;
    item.kind = 4;
    item.fileName = QString::fromUtf8("无");
    QPixmap picture(40, 20);
    picture.fill(Qt::red);
    item.thumbnail = picture;
    return item;
}

// A list that also takes hand-made entries, for rows no package makes.
template <class List>
class OpenList : public List {
public:
    void addEntry(const AssetItemData& item) {
        auto* row = new QStandardItem();
        row->setData(QVariant::fromValue(item), Qt::UserRole);
        // The model takes ownership of the row, so nothing here deletes it. The base class depends
        // on the template parameter, hence the this-> before its members.
        this->itemModel()->appendRow(row);
        this->refreshModel();
    }
};

}  // namespace

TEST(LibraryLists, TheDefaultTextFollowsTheSpecialTilesAndShowsNoPicture) {
    kytest::useWidgetTestFont();
    const kytest::ProjectFps fps(30);
    TextList withTiles;
    withTiles.addNoneItem(3);
    withTiles.addAddItem(1);
    withTiles.addDefaultText();
    withTiles.addTextItem(widgetFixture("no-such-bubble"));
    EXPECT_EQ(paintRow(withTiles, 0).texts, QStringList{QString::fromUtf8("无")});
    EXPECT_EQ(paintRow(withTiles, 1).texts, QStringList{QString::fromUtf8("添加素材")});
    const QString caption = QString::fromUtf8("默认文字");
    const Painted text = paintRow(withTiles, 2);
    EXPECT_EQ(text.texts, QStringList({caption, caption}));
    EXPECT_TRUE(text.pictures.isEmpty());
    const AssetItemData item = withTiles.itemData(withTiles.model()->index(2, 0));
    EXPECT_EQ(item.kind, 3);
    // At the 30 frames per second set above, 150 frames last five seconds.
    EXPECT_EQ(item.durationFrames, 150);
    EXPECT_TRUE(item.path.isEmpty());
    EXPECT_EQ(paintRow(withTiles, 3).texts, QStringList{QStringLiteral("no-such-bubble")});

    TextList plain;
    plain.addDefaultText();
    EXPECT_EQ(paintRow(plain, 0).texts, QStringList({caption, caption}));
    EXPECT_TRUE(paintRow(plain, 0).pictures.isEmpty());
}

TEST(LibraryLists, ANoneCaptionIsHalfSizeInPresetListsAndFittedInTheMediaList) {
    kytest::useWidgetTestFont();
    OpenList<FilterList> filters;
    OpenList<StickerList> stickers;
    OpenList<AssetList> media;
    filters.addEntry(namedNone());
    stickers.addEntry(namedNone());
    media.addEntry(namedNone());
    // Half of 40 x 20 is 20 x 10, and centred across 160 it starts at (160 - 20) / 2 = 70.
    EXPECT_EQ(paintRow(filters, 0).pictures, QList<QRectF>{QRectF(70, 38, 20, 10)});
    EXPECT_EQ(paintRow(stickers, 0).pictures, QList<QRectF>{QRectF(70, 38, 20, 10)});
    ASSERT_EQ(paintRow(media, 0).pictures.size(), 1);
    EXPECT_GT(paintRow(media, 0).pictures[0].width(), 100);
}

TEST(LibraryLists, RowsCarryTheirKindAndChosenPackagesJoinTheEnd) {
    AssetList media;
    media.addFiles({widgetFixture("widgets_1080p.png"), widgetFixture("widgets_tone.wav")});
    media.addFiles({});
    ASSERT_EQ(media.model()->rowCount(), 2);
    const AssetItemData still = media.itemData(media.model()->index(0, 0));
    EXPECT_EQ(still.kind, 1);
    EXPECT_EQ(still.mediaType, 1);
    EXPECT_EQ(still.path, widgetFixture("widgets_1080p.png"));
    EXPECT_EQ(media.itemData(media.model()->index(1, 0)).kind, 2);
    // In the media list the signal alone adds no row; in the preset lists below, the same signal
    // appends the packages.
    emit media.signal_addAssetFiles({widgetFixture("widgets_10s.mp4")});
    EXPECT_EQ(media.model()->rowCount(), 2);

    FilterList filters;
    StickerList stickers;
    TextList texts;
    const struct {
        DragListView* list;
        int kind;
    } cases[] = {{&filters, 4}, {&stickers, 7}, {&texts, 3}};
    for (const auto& c : cases) {
        c.list->addAddItem(2);
        emit c.list->signal_addAssetFiles({QStringLiteral("/a/p1"), QStringLiteral("/a/p2")});
        // The add tile keeps row 0 and the packages follow in the signal's order, so row 2 is
        // /a/p2.
        ASSERT_EQ(c.list->model()->rowCount(), 3);
        const AssetItemData last = c.list->itemData(c.list->model()->index(2, 0));
        EXPECT_EQ(last.kind, c.kind);
        EXPECT_EQ(last.path, QStringLiteral("/a/p2"));
        EXPECT_EQ(c.list->itemDelegate()->sizeHint({}, {}), QSize(160, 110));
    }
}
