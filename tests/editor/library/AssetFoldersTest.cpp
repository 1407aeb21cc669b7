/*
 * Compares the folder lists of assetFolders and the files of demoMediaFiles with paths built from
 * the program's directory. For a list, the table holds its length and its first and last entry, so
 * a folder added at the end of a set changes both the length and the last name here.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "editor/helper/AssetFolders.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(AssetFolders, EveryListHasItsNumberedFoldersBesideTheProgram) {
    const QString dir = QCoreApplication::applicationDirPath();
    // Numbering starts at 1, so the count equals the number in the last name: 18 folders end at
    // qipao18.
    const struct {
        AssetFolder folder;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {AssetFolder::TextBubble, 18, "/EditAsset/text/qipao1", "/EditAsset/text/qipao18"},
        {AssetFolder::Sticker, 16, "/EditAsset/sticker/tz1", "/EditAsset/sticker/tz16"},
        {AssetFolder::Filter, 9, "/EditAsset/filter/f1", "/EditAsset/filter/f9"},
        {AssetFolder::VideoEffect, 11, "/EditAsset/videoEffect/v1", "/EditAsset/videoEffect/v11"},
        {AssetFolder::VideoTransition, 5, "/EditAsset/videoTransition/tr1", "/EditAsset/videoTransition/tr5"},
        {AssetFolder::StickerExit, 5, "/EditAsset/stickerAnimation/exit/KYZU1",
         "/EditAsset/stickerAnimation/exit/KYZU5"},
        {AssetFolder::TextLoop, 5, "/EditAsset/textAnimation/loop/tl1", "/EditAsset/textAnimation/loop/tl5"},
    };
    for (const auto& c : cases) {
        const QStringList folders = assetFolders(c.folder);
        // Fatal, because first() and last() need a list that is not empty.
        ASSERT_EQ(folders.size(), c.count) << c.first;
        EXPECT_EQ(folders.first(), dir + QLatin1String(c.first));
        EXPECT_EQ(folders.last(), dir + QLatin1String(c.last));
    }
    const QStringList demo = demoMediaFiles();
    ASSERT_EQ(demo.size(), 7);
    EXPECT_EQ(demo.first(), dir + QStringLiteral("/EditAsset/img/dd.png"));
    EXPECT_EQ(demo[5], dir + QStringLiteral("/EditAsset/img/1111.mp4"));
}
