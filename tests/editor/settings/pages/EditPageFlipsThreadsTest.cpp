// The flips, the one engine write an edit page makes itself, while the
// preview plays: the GUI thread clicks while the preview's render thread
// draws frame after frame under the render mutex.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/StickerEditSettingPanel.h"
#include "editor/widgets/CPushButton.h"
#include "tests/support/editor/ClipKindsFixture.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kClickRounds = 30;

// The rotate row's buttons: left, right, vertical flip, horizontal flip.
QList<CPushButton*> rotateButtons(ScrollSettingPanel& page) {
    QLayout* row = page.contentLayout()->itemAt(0)->layout();
    QList<CPushButton*> buttons;
    for (int i = 0; i < row->count(); ++i) {
        if (auto* button = qobject_cast<CPushButton*>(row->itemAt(i)->widget())) buttons << button;
    }
    return buttons;
}

}  // namespace

using EditPageFlipsThreads = kytest::ClipKindsFixture;

TEST_F(EditPageFlipsThreads, FlipsClickedWhileThePreviewPlays) {
    AssetEditSettingPanel mediaPage;
    StickerEditSettingPanel stickerPage;
    clip(TrackContentMedia);
    clip(TrackContentSticker);
    clip(TrackContentText);
    GLVideoPlayer& preview = *mPlayer;
    QSignalSpy drawn(&preview, &GLVideoPlayer::playFrameFinished);
    for (int round = 0; round < kClickRounds; ++round) {
        ScrollSettingPanel& page = round % 2 ? static_cast<ScrollSettingPanel&>(stickerPage) : mediaPage;
        select(clip(round % 2 ? TrackContentSticker : TrackContentMedia));
        // A selection may stop the preview at its frame: it plays again.
        if (!preview.isPlaying()) {
            ASSERT_TRUE(kytest::playOn(preview));
        }
        const QList<CPushButton*> buttons = rotateButtons(page);
        QTest::mouseClick(buttons[2 + round % 2], Qt::LeftButton);
        QTest::mouseClick(buttons[round % 2], Qt::LeftButton);
        QTest::qWait(1);
    }
    // At least one frame drew while the flips came.
    for (int wait = 0; wait < 500 && drawn.isEmpty(); ++wait) QTest::qWait(10);
    preview.pause();
    kytest::drainRenderThread(preview);
    EXPECT_GT(drawn.count(), 0);
    // Fifteen rounds each: the media clip flipped vertically and turned
    // left, the sticker flipped horizontally and turned right.
    KYEdit::KYZURenderTrack& media = *modelOf<AssetTrackItemModel>(TrackContentMedia).track();
    KYEdit::KYZURenderTrack& sticker = *modelOf<StickerTrackItemModel>(TrackContentSticker).track();
    EXPECT_TRUE(media.isVerticalFlip());
    EXPECT_FALSE(media.isHorizontalFlip());
    EXPECT_FLOAT_EQ(media.rotation(), -1350.0f);
    EXPECT_TRUE(sticker.isHorizontalFlip());
    EXPECT_FALSE(sticker.isVerticalFlip());
    EXPECT_FLOAT_EQ(sticker.rotation(), 1350.0f);
}
