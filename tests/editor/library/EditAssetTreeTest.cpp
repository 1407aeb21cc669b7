#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStackedWidget>

#include "Render/Edit/KYZUResource.h"
#include "editor/helper/AssetFolders.h"
#include "editor/library/AssetList.h"
#include "editor/library/AssetPanel.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/library/StickerList.h"
#include "editor/library/StickerPanel.h"
#include "editor/widgets/AssetItemData.h"

using namespace KYZUVideoEngine::Cutbench;

// The asset libraries the build lays beside the tests and beside the
// program: folders 1 and 2 of every preset list are packages the engine
// takes, with their pictures.
TEST(EditAssetTree, TheFirstTwoFoldersOfEveryListAreValidPackagesWithPictures) {
    const struct {
        AssetFolder folder;
        KYEdit::KYZUResourceType type;
    } lists[] = {
        {AssetFolder::TextBubble, KYEdit::KYZUResourceTypeTextBubble},
        {AssetFolder::Sticker, KYEdit::KYZUResourceTypeSticker},
        {AssetFolder::Filter, KYEdit::KYZUResourceTypeFilter},
        {AssetFolder::VideoEffect, KYEdit::KYZUResourceTypeVideoEffect},
        {AssetFolder::VideoTransition, KYEdit::KYZUResourceTypeTransition},
        {AssetFolder::VideoEntrance, KYEdit::KYZUResourceTypeAnimation},
        {AssetFolder::VideoExit, KYEdit::KYZUResourceTypeAnimation},
        {AssetFolder::VideoLoop, KYEdit::KYZUResourceTypeAnimation},
        {AssetFolder::StickerEntrance, KYEdit::KYZUResourceTypeTrackAnimation},
        {AssetFolder::StickerExit, KYEdit::KYZUResourceTypeTrackAnimation},
        {AssetFolder::StickerLoop, KYEdit::KYZUResourceTypeTrackAnimation},
        {AssetFolder::TextEntrance, KYEdit::KYZUResourceTypeTextAnimation},
        {AssetFolder::TextExit, KYEdit::KYZUResourceTypeTextAnimation},
        {AssetFolder::TextLoop, KYEdit::KYZUResourceTypeTextAnimation},
    };
    // The folders are named beside the running binary; the program's tree
    // is the same tree under the program's folder.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& root : {here, QString::fromUtf8(KY_PROGRAM_DIR)}) {
        SCOPED_TRACE(root.toStdString());
        const auto under = [&](QString path) { return path.replace(0, here.size(), root); };
        for (const auto& list : lists) {
            const QStringList folders = assetFolders(list.folder);
            for (int i = 0; i < 2; ++i) {
                const QString folder = under(folders[i]);
                SCOPED_TRACE(folder.toStdString());
                EXPECT_TRUE(KYEdit::KYZUResource(list.type, folder.toStdString()).isValid());
                EXPECT_FALSE(AssetItemData(folder, 4).thumbnail.isNull());
            }
        }
        for (const QString& file : demoMediaFiles())
            EXPECT_TRUE(QFile::exists(under(file))) << under(file).toStdString();
    }
    StickerPanel stickers;
    EXPECT_EQ(stickers.list()->itemData(stickers.list()->model()->index(1, 0)).durationFrames, 50);
}

TEST(EditAssetTree, TheHostsFirstMediaTileShowsTheRedStill) {
    EachGroupWidget host;
    host.resize(700, 600);
    host.show();
    auto* media = dynamic_cast<AssetPanel*>(host.stack()->currentWidget());
    ASSERT_NE(media, nullptr);
    AssetList* list = media->allList();
    const QRect tile = list->visualRect(list->model()->index(0, 0));
    ASSERT_FALSE(tile.isEmpty());
    // The picture band is the tile's top 80 pixels inside its 3-pixel margin.
    const QPoint centre(tile.center().x(), tile.top() + 3 + 40);
    const QColor shown = list->viewport()->grab().toImage().pixelColor(centre);
    EXPECT_NEAR(shown.red(), 255, 16);
    EXPECT_NEAR(shown.green(), 0, 16);
    EXPECT_NEAR(shown.blue(), 0, 16);
}
