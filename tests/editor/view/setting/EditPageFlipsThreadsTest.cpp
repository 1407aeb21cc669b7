// The flips, the one engine write an edit page makes itself, while the
// preview plays: the GUI thread clicks, a drawing thread renders frame after
// frame under the render mutex, as the preview's render thread does.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QTest>
#include <QVBoxLayout>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/GL/HiddenGLContext.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/view/AssetEditSettingPanel.h"
#include "editor/view/StickerEditSettingPanel.h"
#include "editor/widgets/CPushButton.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/editor/ClipKindsFixture.h"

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
    KYVideoEngine::Core::HiddenGLContext* context = kytest::GLTestEnvironment::context();
    // The context moves to the drawing thread for the run and back after.
    ASSERT_TRUE(context->doneCurrent());
    std::atomic<bool> done{false};
    std::atomic<int> frames{0};
    std::thread drawing([&] {
        context->makeCurrent();
        while (!done.load()) {
            EditManagerLock lock;
            if (KYEdit::KYZUEditManager* engine = lock.editManager()) {
                engine->setCurrentFrame(frames.load() % 200);
                engine->draw();
                frames.fetch_add(1);
            }
        }
        context->doneCurrent();
    });
    while (frames.load() == 0) std::this_thread::yield();
    for (int round = 0; round < kClickRounds; ++round) {
        ScrollSettingPanel& page = round % 2 ? static_cast<ScrollSettingPanel&>(stickerPage) : mediaPage;
        select(clip(round % 2 ? TrackContentSticker : TrackContentMedia));
        const QList<CPushButton*> buttons = rotateButtons(page);
        QTest::mouseClick(buttons[2 + round % 2], Qt::LeftButton);
        QTest::mouseClick(buttons[round % 2], Qt::LeftButton);
    }
    done.store(true);
    drawing.join();
    ASSERT_TRUE(context->makeCurrent());
    EXPECT_GT(frames.load(), 0);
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
