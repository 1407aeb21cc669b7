/*
 * Checks a text clip's model from its defaults to the pixels it draws. Attributes are set through
 * the model and compared with the engine's track or read back through the model, animations are
 * counted per role and across a copy, and the last test renders the default text and measures its
 * glyphs. A player with an engine comes first in each test that builds a clip, since the text
 * track is made in that engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QFileInfo>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "editor/helper/FontDataCache.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/TextTrackItemModel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/GLPixels.h"

using namespace KYZUVideoEngine::Cutbench;

using TextTrackItemModelTest = kytest::ProjectModelFixture;

TEST_F(TextTrackItemModelTest, ANewTextSaysTheDefaultInTheDefaultFontFromTheCanvasCentre) {
    player(true);
    // An empty path means plain text without a bubble; 75 frames at 25 a second give the 3 seconds
    // checked below.
    TextTrackItemModel text(QString(), 0, 75);
    ASSERT_NE(text.textTrack(), nullptr);
    EXPECT_EQ(text.text(), QString::fromUtf8("默认内容"));
    EXPECT_EQ(text.fontFile(), FontDataCache::instance()->defaultFontFile());
    EXPECT_EQ(text.position(), QPointF(960, 540));
    EXPECT_NEAR(text.duration(), 3.0, 1e-9);
    EXPECT_EQ(text.path(), QString());

    kytest::ClipPackages packages;
    TextTrackItemModel bubble(packages.bubble(), 0, 75);
    ASSERT_TRUE(bubble.hasBubble());
    EXPECT_FLOAT_EQ(bubble.textTrack()->position().x, 960);
    EXPECT_FLOAT_EQ(bubble.textTrack()->position().y, 540);
    // An empty path takes the bubble off, and the clip's path goes with it.
    bubble.setBubble(QString());
    EXPECT_FALSE(bubble.hasBubble());
    EXPECT_EQ(bubble.path(), QString());
}

TEST_F(TextTrackItemModelTest, TheAttributesReachTheTrackAndReadBackAsThePageShowsThem) {
    player(true);
    TextTrackItemModel text(QString(), 0, 75);
    KYEdit::KYZUTextTrack& track = *text.textTrack();
    text.setText(QString::fromUtf8("标题 One"));
    EXPECT_EQ(track.textAttribute().content, "标题 One");
    text.setTextColor(QColor(255, 0, 0));
    const KYEdit::KYZUColor red = track.textAttribute().fillColor;
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    // Channels of 0 to 255 arrive as 0 to 1.
    EXPECT_EQ((std::vector<float>{red.r, red.g, red.b, red.a}), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(text.textColor(), QColor(255, 0, 0));
    text.setStrokeColor(QColor(0, 0, 255, 128));
    EXPECT_EQ(text.strokeColor().blue(), 255);
    text.setFontSize(48);
    EXPECT_EQ(text.fontSize(), 48);
    // Set on the track directly, to get a fraction past the model's setter: 47.9 reads back as 47,
    // cut off and not rounded.
    track.setFontSize(47.9f);
    EXPECT_EQ(text.fontSize(), 47);
    text.setStrokeWidth(3);
    EXPECT_EQ(text.strokeWidth(), 3);
    text.setLetterSpacing(50);
    EXPECT_EQ(text.letterSpacing(), 50);
    text.setVertical(1);
    EXPECT_EQ(text.isVertical(), 1);
    text.setAlignment(1);
    EXPECT_EQ(text.alignment(), 1);
    // The folder name is not ASCII, so the path must survive the trip through the track's
    // encoding; the file name is just the last part.
    const QString font = QString::fromUtf8("/tmp/字体/DejaVuSans.ttf");
    text.setFontFile(font);
    EXPECT_EQ(text.fontFile(), font);
    EXPECT_EQ(text.fontFileName(), QStringLiteral("DejaVuSans.ttf"));

    // Built while the engine is there, then cut off from it by taking the player out of the model.
    // The getters must then fall back to fixed answers, such as alignment 2 and size 0.
    TextTrackItemModel none(QString(), 0, 75);
    model().setPlayer(nullptr);
    EXPECT_EQ(none.text(), QString());
    EXPECT_FALSE(none.textColor().isValid());
    EXPECT_EQ(none.alignment(), 2);
    EXPECT_EQ(none.fontSize(), 0);
    EXPECT_EQ(none.fontFileName(), QString());
}

TEST_F(TextTrackItemModelTest, EachRoleKeepsOneTextAnimationAndACopyCarriesExactlyTheSources) {
    player(true);
    kytest::ClipPackages packages;
    TrackControllerObject* row = addRow(TrackContentText);
    TrackControllerItem* item = dropClip(*row, QString(), 0, 75);
    auto& text = *dynamic_cast<TextTrackItemModel*>(item->itemModel());
    text.setEntranceAnimation(packages.textAnimation());
    text.setLoopAnimation(packages.textAnimation());
    text.setExitAnimation(packages.textAnimation());
    // Kept before the exit is replaced, to show that changing one role leaves the entrance's
    // effect the same object.
    const std::string entrance = text.entranceAnimation()->uuid();
    text.setExitAnimation(packages.textAnimation());
    EXPECT_EQ(text.textTrack()->textAnimationCount(), 3u);
    EXPECT_EQ(text.entranceAnimation()->uuid(), entrance);
    EXPECT_NEAR(text.entranceAnimation()->duration(), 1.0, 1e-6);
    EXPECT_EQ(text.exitAnimation()->followType(), 2);
    text.setExitAnimation(QString());
    EXPECT_EQ(text.textTrack()->textAnimationCount(), 2u);

    // The exit is already gone, so the copy must have 2 animations, with an entrance under a new
    // uuid.
    TextTrackItemModel copy(text);
    ASSERT_NE(copy.textTrack(), nullptr);
    EXPECT_EQ(copy.textTrack()->textAnimationCount(), 2u);
    ASSERT_NE(copy.entranceAnimation(), nullptr);
    ASSERT_NE(copy.loopAnimation(), nullptr);
    EXPECT_NE(copy.entranceAnimation()->uuid(), entrance);
    EXPECT_EQ(copy.exitAnimation(), nullptr);
    EXPECT_EQ(copy.text(), text.text());
}

// Where none of the table's faces is installed, the default font is
// WenQuanYi Micro Hei's: the four characters of the default text draw as
// four different glyphs, not four equal boxes.
TEST_F(TextTrackItemModelTest, TheDefaultTextDrawsInTheDefaultFontAsFourDifferentGlyphs) {
    const QString font = FontDataCache::instance()->defaultFontFile();
    ASSERT_FALSE(font.isEmpty()) << "no font folder holds a default font";
    player(true);
    TrackControllerObject* row = addRow(TrackContentText);
    dropClip(*row, QString(), 0, 75);
    model().seekToFrame(10);
    model().seekToFrame(10);  // laid out at the first draw, placed at the second

    // Lets the draws of both seeks finish before the frame is read.
    kytest::drainRenderThread(*mPlayer);

    // The frame is read where it was drawn: on the render thread.
    KYEdit::KYZUEditManager& engine = *model().editManager();
    const int width = engine.width();
    const int height = engine.height();
    std::vector<uint8_t> pixels;
    {
        // Held while the render thread reads, which keeps other users of the lock away from the
        // engine until the pixels are copied.
        EditManagerLock lock(model());
        mPlayer->runOnRenderThread([&] {
            engine.beginReadContent();
            pixels = kytest::readPixels(width, height);
            engine.endReadContent();
        });
    }
    // Four bytes a pixel, judged by the first channel alone. In a frame 1920 wide, pixel (10, 2)
    // starts at byte (2 * 1920 + 10) * 4 = 15400.
    const auto lit = [&](int x, int y) { return pixels[(size_t(y) * width + x) * 4] > 128; };

    // The box starts inside out, so the first lit pixel sets all four sides. If none is lit, right
    // - left is negative and the check below stops the test before any cell is measured.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!lit(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(right - left, 40) << "no text drawn in " << font.toStdString();
    // The lit pixels of each character's cell: boxes drawn for missing
    // glyphs light the same number in every cell.
    const int cell = (right - left + 1) / 4;
    // The division rounds down, so up to 3 columns on the right go uncounted: a box from 100 to
    // 301 is 202 wide, each cell is 50, and columns 300 and 301 are left out. No cell reaches past
    // the box.
    int lits[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < cell; ++x) lits[i] += lit(left + i * cell + x, y) ? 1 : 0;
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            // All six pairs are compared. The margin of 10 keeps boxes that differ by a few edge
            // pixels from passing as different glyphs.
            EXPECT_GT(std::abs(lits[i] - lits[j]), 10) << "characters " << i << " and " << j << " look alike";
        }
    }
}
