// A clip whose file carries a rotation tag, imported through the media
// library and dropped on the timeline: its library tile and its timeline
// bar stand the way the preview shows it.
#include <gtest/gtest.h>

#include <string>

#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "editor/panels/AssetList.h"
#include "editor/library/AssetPanel.h"
#include "editor/widgets/FileChooser.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/DragData.h"
#include "editor/widgets/DragStart.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The red minus the blue of a pixel, and whether it counts (drawn, and
// not the dark around a picture).
struct Score {
    double sum = 0;
    int count = 0;
    void add(QColor c) {
        if (c.alpha() < 128 || std::max(c.red(), c.blue()) < 60) return;
        sum += c.red() - c.blue();
        ++count;
    }
    double mean() const { return count ? sum / count : 0.0; }
};

// Where the red half of the picture lies in the box: "above", "below",
// "left" or "right" of the blue one, or "mixed" when neither way stands out.
std::string redSide(const QImage& image, const QRect& box) {
    Score top, bottom, left, right;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (y < box.top() + box.height() / 3) top.add(c);
            if (y > box.bottom() - box.height() / 3) bottom.add(c);
            if (x < box.left() + box.width() / 3) left.add(c);
            if (x > box.right() - box.width() / 3) right.add(c);
        }
    }
    const double upDown = top.mean() - bottom.mean();
    const double across = left.mean() - right.mean();
    if (std::max(std::abs(upDown), std::abs(across)) < 60) return "mixed";
    if (std::abs(upDown) > std::abs(across)) return upDown > 0 ? "above" : "below";
    return across > 0 ? "left" : "right";
}

std::string redSide(const QImage& image) {
    return redSide(image, image.rect());
}

// The box of the picture within the preview: its lit pixels.
QRect litBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max(c.red(), c.blue()) > 100) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class TurnedClipTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
    }
    void TearDown() override {
        FileChooser::setAnswer({});
        TimelineFixture::TearDown();
    }

    // The bar as the timeline paints it.
    static QImage paintedBar(Item& clip) {
        const QRect rect = clip.itemRect().toRect();
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-rect.topLeft());
        QStyleOptionGraphicsItem option;
        clip.paint(&painter, &option, nullptr);
        return image;
    }
};

}  // namespace

TEST_F(TurnedClipTest, TheLibraryTileAndTheTimelineBarStandAsThePreviewShowsTheClip) {
    // A copy of the file of its own, so that no picture of it is kept yet.
    const QString path = QString::fromStdString(mDir.file("upright film.mp4"));
    ASSERT_TRUE(QFile::copy(fixture("timeline_turned.mp4"), path));
    AssetPanel library;
    FileChooser::setAnswer([path](QFileDialog&) { return QStringList{path}; });
    library.importFiles();
    AssetList& all = *library.allList();
    const AssetItemData tile = all.itemData(all.model()->index(all.model()->rowCount() - 1, 0));
    ASSERT_EQ(tile.path, path);

    const auto before = timeline().itemMap();
    timeline().setDraggingType(tile.kind);
    dragAndDrop(*DragStart::makePayload(tile, DragStart::listViewStyle()), QPoint(15, 20));
    Item* clip = nullptr;
    for (const auto& entry : timeline().itemMap())
        if (!before.count(entry.first)) clip = entry.second;
    ASSERT_NE(clip, nullptr);
    model().seekToFrame(5);
    kytest::drainRenderThread(*mPlayer);
    const QImage preview = mPlayer->grabFramebuffer();
    const QRect shown = litBox(preview);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_GT(shown.height(), shown.width()) << "the preview shows the clip upright";
    // As FFmpeg's players show it too.
    ASSERT_EQ(redSide(preview, shown), "below");

    EXPECT_GT(tile.thumbnail.height(), tile.thumbnail.width()) << "the tile's picture stands";
    EXPECT_EQ(redSide(tile.thumbnail.toImage()), "below") << "the tile's picture";
    EXPECT_EQ(redSide(tile.icon.toImage()), "below") << "the tile's rounded backdrop";
    EXPECT_EQ(redSide(paintedBar(*clip)), "below") << "the strip of the timeline bar";
}
