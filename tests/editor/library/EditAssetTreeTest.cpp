#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>

#include <cmath>

#include "Render/Edit/KYZUResource.h"
#include "editor/helper/AssetFolders.h"
#include "editor/library/AssetPanel.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/library/EffectPanel.h"
#include "editor/library/FilterPanel.h"
#include "editor/library/StickerPanel.h"
#include "editor/library/TextPanel.h"
#include "editor/library/TransitionPanel.h"
#include "editor/panels/AssetList.h"
#include "editor/panels/EffectList.h"
#include "editor/panels/FilterList.h"
#include "editor/panels/StickerList.h"
#include "editor/panels/TextList.h"
#include "editor/panels/TransitionList.h"
#include "editor/settings/AssetAnimationSettingPanel.h"
#include "editor/settings/StickerAnimationSettingPanel.h"
#include "editor/settings/TextAnimationSettingPanel.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/ListWidget.h"
#include "editor/widgets/ListWidgetItem.h"
#include "tests/support/SamplePicture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

const struct {
    AssetFolder folder;
    KYEdit::KYZUResourceType type;
} kLists[] = {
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

// The picture a package folder shows in the lists.
QImage pictureOf(const QString& folder) {
    return QImage(folder + QLatin1Char('/') + QFileInfo(folder).fileName() + QStringLiteral(".png"));
}

int colourCount(const QImage& picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    return colours.size();
}

double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// How a filter's picture stands to the sample it was drawn over: the mean
// change of a channel (0 to 255), and the correlation of the two pictures'
// brightness (1: the same shapes and shading).
struct Comparison {
    double change = 0;
    double correlation = 0;
};

Comparison compare(const QImage& picture, const QImage& sample) {
    const QImage under = sample.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double change = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const int n = picture.width() * picture.height();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = under.pixel(x, y);
            change += (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b))) /
                      3.0;
            const double la = luminance(a), lb = luminance(b);
            sa += la;
            sb += lb;
            saa += la * la;
            sbb += lb * lb;
            sab += la * lb;
        }
    }
    const double covariance = sab / n - sa / n * sb / n;
    const double spread = std::sqrt((saa / n - sa / n * sa / n) * (sbb / n - sb / n * sb / n));
    return {change / n, spread > 0 ? covariance / spread : 0};
}

// Every package tile of a tile list shows a picture of many colours.
void expectTilesShowPictures(ListWidget& list, int presets) {
    int shown = 0;
    for (int row = 0; row < list.count(); ++row) {
        auto* tile = qobject_cast<ListWidgetItem*>(list.itemWidget(list.item(row)));
        if (!tile || tile->path().isEmpty()) continue;
        SCOPED_TRACE(tile->path().toStdString());
        ++shown;
        QLabel* picture = tile->findChild<QLabel*>();
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(colourCount(picture->grab().toImage()), 16) << "the tile shows no picture";
    }
    EXPECT_EQ(shown, presets);
}

QImage sampleImage() {
    const kytest::SamplePicture sample = kytest::samplePicture(320, 180);
    return QImage(sample.rgba.data(), sample.width, sample.height, sample.width * 4, QImage::Format_RGBA8888)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The asset libraries the build lays beside the tests and beside the
// program: every folder of every preset list is a package the engine
// takes, with its picture.
TEST(EditAssetTree, EveryFolderOfEveryListIsAValidPackageWithAPicture) {
    // The folders are named beside the running binary; the program's tree
    // is the same tree under the program's folder.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& root : {here, QString::fromUtf8(KY_PROGRAM_DIR)}) {
        SCOPED_TRACE(root.toStdString());
        const auto under = [&](QString path) { return path.replace(0, here.size(), root); };
        for (const auto& list : kLists) {
            for (const QString& listed : assetFolders(list.folder)) {
                const QString folder = under(listed);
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

// The pictures are drawn by the engine: each shows its package (many
// colours, not a flat tile), and the presets of a list look apart.
TEST(EditAssetTree, EveryPresetPictureShowsItsPackageAndTheListsPresetsDiffer) {
    for (const auto& list : kLists) {
        QList<QImage> seen;
        for (const QString& folder : assetFolders(list.folder)) {
            SCOPED_TRACE(folder.toStdString());
            const QImage picture = pictureOf(folder).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(picture.isNull());
            EXPECT_GE(colourCount(picture), 16) << "a flat picture";
            for (const QImage& other : seen) EXPECT_NE(picture, other) << "looks as an earlier preset";
            seen << picture;
        }
    }
}

// A filter's picture is the sample through the filter: clearly changed,
// yet the same scene.
TEST(EditAssetTree, EveryFilterPictureIsTheSampleChangedYetRecognisable) {
    const QImage sample = sampleImage();
    for (const QString& folder : assetFolders(AssetFolder::Filter)) {
        SCOPED_TRACE(folder.toStdString());
        const QImage picture = pictureOf(folder).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        const Comparison c = compare(picture, sample);
        EXPECT_GE(c.change, 12.0) << "hardly changes the sample";
        EXPECT_GE(c.correlation, 0.8) << "does not keep the sample's scene";
    }
}

// What the panels show of the pictures: every preset tile of the text,
// sticker and filter lists paints a picture of many colours in its band,
// and every package tile of the effect and transition lists shows its
// picture.
TEST(EditAssetTree, EveryPresetTileOfTheLibraryListsShowsItsPicture) {
    TextPanel text;
    StickerPanel stickers;
    FilterPanel filters;
    const struct {
        QWidget* panel;
        DragListView* list;
        int firstPreset;
    } dragLists[] = {{&text, text.list(), 2}, {&stickers, stickers.list(), 1}, {&filters, filters.list(), 1}};
    for (const auto& shown : dragLists) {
        // Tall enough to show every tile at once.
        shown.panel->resize(450, 2400);
        shown.panel->show();
        const QImage view = shown.list->viewport()->grab().toImage();
        for (int row = shown.firstPreset; row < shown.list->model()->rowCount(); ++row) {
            SCOPED_TRACE(shown.list->itemData(shown.list->model()->index(row, 0)).path.toStdString());
            const QRect tile = shown.list->visualRect(shown.list->model()->index(row, 0));
            ASSERT_FALSE(tile.isEmpty());
            const QRect band(tile.left() + 3, tile.top() + 3, tile.width() - 6, 80);
            EXPECT_GE(colourCount(view.copy(band)), 16) << "the tile shows no picture";
        }
    }
    EffectPanel effects;
    TransitionPanel transitions;
    expectTilesShowPictures(*effects.list(), 11);
    expectTilesShowPictures(*transitions.list(), 5);
}

// The clip setting pages' animation lists show theirs likewise.
TEST(EditAssetTree, EveryAnimationTileOfTheClipPagesShowsItsPicture) {
    AssetAnimationSettingPanel media;
    StickerAnimationSettingPanel sticker;
    TextAnimationSettingPanel text;
    for (AnimationPresetSettingPanel* page : {static_cast<AnimationPresetSettingPanel*>(&media),
                                              static_cast<AnimationPresetSettingPanel*>(&sticker),
                                              static_cast<AnimationPresetSettingPanel*>(&text)}) {
        for (int role = 0; role < 3; ++role) expectTilesShowPictures(*page->list(role), 5);
    }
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
