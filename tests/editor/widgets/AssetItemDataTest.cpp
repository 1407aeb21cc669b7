/*
 * Builds asset entries from files and package folders and checks the fields the constructor fills
 * in: kind, media type, length in frames, name, thumbnail and icon. Media cases use fixture files,
 * while package cases write small folders into a temporary directory that lives as long as the
 * test. Tables pair each path and given kind with the expected result, including input that can't
 * be read as media or configuration. A round trip through QVariant checks the form in which list
 * models carry the entries.
 */
#include <gtest/gtest.h>

#include <climits>

#include <QFileInfo>
#include <QVariant>

#include "editor/widgets/AssetItemData.h"
#include "tests/editor/widgets/WidgetFixtures.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::packageFolder;
using kytest::widgetFixture;

TEST(AssetItemData, MediaFilesGetTheirTypeLengthAndPictures) {
    kytest::TempDir dir;
    const QString notes = kytest::qtPath(dir.write("notes.txt", "no media"));
    struct Case {
        QString path;
        int kindGiven, kind, mediaType, frames;
        QSize thumbnail;
        bool icon;
    };
    // Thumbnails here are 160 high with the width following the picture: 1920 x 1080 gives 284,
    // 6000 x 4000 gives 240. A video given as kind 1 keeps that kind although its media type is 2,
    // and a file that is no media keeps its kind with type 0, no length and no pictures.
    const Case cases[] = {
        {widgetFixture("widgets_1080p.png"), 1, 1, 1, 150, {284, 160}, true},
        {widgetFixture("widgets_6000x4000.png"), 1, 1, 1, 150, {240, 160}, true},
        {widgetFixture("widgets_7_99s.mp4"), 2, 2, 2, 199, {64, 36}, true},
        {widgetFixture("widgets_7_99s.mp4"), 1, 1, 2, 199, {64, 36}, true},
        // Audio is audio whatever kind it came with.
        {widgetFixture("widgets_tone.wav"), 1, 2, 3, 50, QPixmap(":playerIcons/playerIcons/music.png").size(),
         true},
        {notes, 1, 1, 0, 0, {0, 0}, false},
        {QString(), 0, 0, 0, 0, {0, 0}, false},
    };
    for (const Case& c : cases) {
        // Names the path in a failure, since all the cases share the same expectations.
        SCOPED_TRACE(c.path.toStdString());
        const AssetItemData item(c.path, c.kindGiven);
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.mediaType, c.mediaType);
        EXPECT_EQ(item.durationFrames, c.frames);
        EXPECT_EQ(item.thumbnail.size(), c.thumbnail);
        EXPECT_EQ(!item.icon.isNull(), c.icon);
        EXPECT_EQ(item.path, c.path);
        EXPECT_EQ(item.fileName, QFileInfo(c.path).fileName());
    }
}

TEST(AssetItemData, PackageLengthsComeFromTheirKindOrTheirConfiguration) {
    kytest::TempDir dir;
    // A project rate other than the configurations' 25 shows the conversion: 75 frames at 25 last
    // 3 s, which is 90 project frames.
    const kytest::ProjectFps fps(30);
    struct Case {
        int kind;
        std::string config;
        int frames;
    };
    // Kinds 4 to 6 last 150 frames without any configuration; 3 and 7 read theirs. A fractional,
    // negative, missing or quoted number, a zero rate, or JSON that is broken or no object gives
    // 0. A length too large for int, here 2000000000 s times 30, stops at INT_MAX.
    const Case cases[] = {
        {4, "", 150},
        {5, "", 150},
        {6, "", 150},
        {7, R"({"duration": 75, "fps": 25})", 90},
        {3, R"({"duration": 75, "fps": 25})", 90},
        {7, R"({"duration": 2.5, "fps": 25})", 0},
        {7, R"({"duration": 75, "fps": 0})", 0},
        {7, R"({"duration": 75})", 0},
        {7, R"({"duration": 75, "fps": -25})", 0},
        {7, R"({"duration": -75, "fps": 25})", 0},
        {7, R"({"duration": 2000000000, "fps": 1})", INT_MAX},
        {7, R"({"duration": "75", "fps": 25})", 0},
        {7, R"([75, 25])", 0},
        {7, "{broken", 0},
        {7, "", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // A fresh folder for every case, p1, p2 and so on, keeps one configuration from reaching
        // the next; the same number gives the expected file name.
        const QString folder = packageFolder(dir, "p" + std::to_string(++n), c.config);
        const AssetItemData item(folder, c.kind);
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.mediaType, 0);
        EXPECT_EQ(item.durationFrames, c.frames);
        EXPECT_EQ(item.fileName, QStringLiteral("p%1").arg(n));
        EXPECT_TRUE(item.icon.isNull());
    }
}

TEST(AssetItemData, APackageShowsItsOwnNamedPictureTheGifFirst) {
    kytest::TempDir dir;
    const QString both = packageFolder(dir, "tz3", "", {".png", ".gif"});
    const QString pngOnly = packageFolder(dir, "tz4", "", {".png"});
    const QString none = packageFolder(dir, "tz5", "");
    dir.write("tz5/tz5.png/inside", "");  // a folder named like the picture
    const QString chinese = packageFolder(dir, "贴纸", "", {".png"});

    // The two pictures differ in size and colour, so the result tells which was taken: the gif is
    // 32 x 32 and blue, the png 40 x 20 and red.
    const QPixmap gif = AssetItemData(both, 7).thumbnail;
    EXPECT_EQ(gif.size(), QSize(32, 32));
    EXPECT_EQ(gif.toImage().pixelColor(5, 5).blue(), 255);
    EXPECT_EQ(AssetItemData(pngOnly, 6).thumbnail.toImage().pixelColor(5, 5), QColor(Qt::red));
    // Only a regular file counts as the picture; the folder called tz5.png must leave the
    // thumbnail null.
    EXPECT_TRUE(AssetItemData(none, 4).thumbnail.isNull());
    const AssetItemData named(chinese, 5);
    EXPECT_EQ(named.fileName, QString::fromUtf8("贴纸"));
    EXPECT_EQ(named.thumbnail.size(), QSize(40, 20));
}

TEST(AssetItemData, AVariantKeepsEveryField) {
    AssetItemData item(widgetFixture("widgets_7_99s.mp4"), 1);
    // Changed after construction, so a copy that rebuilt its fields from the path would show up.
    item.fileName = QString::fromUtf8("片段");
    const QVariant variant = QVariant::fromValue(item);
    EXPECT_STREQ(variant.typeName(), "AssetItemData");
    EXPECT_EQ(QMetaType::type("AssetItemData"), variant.userType());

    const auto back = variant.value<AssetItemData>();
    EXPECT_EQ(back.kind, item.kind);
    EXPECT_EQ(back.mediaType, item.mediaType);
    EXPECT_EQ(back.path, item.path);
    EXPECT_EQ(back.fileName, item.fileName);
    EXPECT_EQ(back.durationFrames, item.durationFrames);
    // Equal cache keys mean the copy shares the same pixmap data instead of holding a repainted
    // one.
    EXPECT_EQ(back.thumbnail.cacheKey(), item.thumbnail.cacheKey());
    EXPECT_EQ(back.icon.cacheKey(), item.icon.cacheKey());

    // An int has no conversion to the entry type, so value() returns a default-constructed entry,
    // which shows that the defaults are zero and empty.
    const auto other = QVariant(42).value<AssetItemData>();
    EXPECT_EQ(other.kind, 0);
    EXPECT_EQ(other.mediaType, 0);
    EXPECT_EQ(other.durationFrames, 0);
    EXPECT_TRUE(other.path.isEmpty());
    EXPECT_TRUE(other.thumbnail.isNull());
}

// Length and picture are found independently: the missing configuration costs kind 3 its length,
// not its thumbnail.
TEST(AssetItemData, ATextPackageWithoutConfigurationLastsNothingButKeepsItsPicture) {
    kytest::TempDir dir;
    const AssetItemData item(packageFolder(dir, "qipao3", "", {".png"}), 3);
    EXPECT_EQ(item.kind, 3);
    EXPECT_EQ(item.durationFrames, 0);
    EXPECT_EQ(item.thumbnail.size(), QSize(40, 20));
}
