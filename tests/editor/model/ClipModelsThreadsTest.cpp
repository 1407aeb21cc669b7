// Clip models edit the engine while it works on other threads: the
// preview's audio thread reads the sound under the project model's lock
// while sounding clips are made, placed, copied and deleted under it and
// their times, volumes and fades are set without it; and frames draw under
// the render mutex while clips of every kind change their times and
// effects (under the lock) and their values (without it), as pages, canvas
// and timeline change them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/model/FilterTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/model/TextTrackItemModel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kBlocks = 400;
constexpr int kEditRounds = 12;
constexpr int kBlockFrames = 2300;

void readBlocks(std::atomic<int>& read) {
    {
        EditManagerLock lock;
        if (lock.editManager() && lock.editManager()->audioManager()) {
            lock.editManager()->audioManager()->prepare(kBlockFrames);
        }
    }
    for (int i = 0; i < kBlocks; ++i) {
        EditManagerLock lock;
        KYEdit::KYZUEditManager* engine = lock.editManager();
        if (!engine || !engine->audioManager()) continue;
        for (float* channel : engine->audioManager()->readSamples(kBlockFrames)) std::free(channel);
        read.fetch_add(1);
    }
}

}  // namespace

using ClipModelsThreads = kytest::ProjectModelFixture;

TEST_F(ClipModelsThreads, TheSoundIsReadWhileClipModelsEditTheirTracks) {
    model().setEditSize(QSize(320, 180));
    player(true);
    TrackControllerObject* audioRow = addRow(TrackContentAudio);
    TrackControllerObject* mediaRow = addRow(TrackContentMedia);
    auto& tone = *dynamic_cast<AudioTrackItemModel*>(
        dropClip(*audioRow, fixture("clip_tone_10s.wav"), 0, 250)->itemModel());
    auto& video = *dynamic_cast<AssetTrackItemModel*>(
        dropClip(*mediaRow, fixture("clip_video_10s.mp4"), 0, 250)->itemModel());

    std::atomic<int> read{0};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        readBlocks(read);
        done.store(true);
    });
    for (int round = 0; round < 20 || !done.load(); ++round) {
        tone.setVolume(round % 100);
        tone.setFadeInDuration((round % 5) * 0.1);
        tone.setStartFrame(round % 50);
        tone.trimStartFrames(round % 50 + 10);
        tone.setEnabled(round % 7 != 3);
        video.setVolume(100 - round % 100);
        video.setStartFrame(round % 40);
        video.setSpeed(round % 2 ? 2.0f : 1.0f);
        auto copy = std::make_unique<AudioTrackItemModel>(tone);
        copy->setVolume(50);
    }
    audio.join();
    EXPECT_EQ(read.load(), kBlocks);
}

// The editing thread is a second thread here, the drawing one the test's,
// where the GL context is current; the preview renders under the render
// mutex, as it does on its own thread.
TEST_F(ClipModelsThreads, FramesDrawWhileClipModelsChangeTimesUnderTheLockAndValuesWithout) {
    model().setEditSize(QSize(320, 180));
    GLVideoPlayer& preview = player(true);
    kytest::ClipPackages packages;
    auto& video = *dynamic_cast<AssetTrackItemModel*>(
        dropClip(*addRow(TrackContentMedia), fixture("clip_video_10s.mp4"), 0, 250)->itemModel());
    auto& text = *dynamic_cast<TextTrackItemModel*>(
        dropClip(*addRow(TrackContentText), QString(), 0, 100)->itemModel());
    auto& sticker = *dynamic_cast<StickerTrackItemModel*>(
        dropClip(*addRow(TrackContentSticker), packages.sticker(), 0, 100)->itemModel());
    auto& filter = *dynamic_cast<FilterTrackItemModel*>(
        dropClip(*addRow(TrackContentFilter), packages.filter(), 0, 50)->itemModel());
    auto& effect = *dynamic_cast<EffectTrackItemModel*>(
        dropClip(*addRow(TrackContentEffect), packages.videoEffect(), 25, 50)->itemModel());
    const QString transition = packages.transition();
    const QString animation = packages.animation();
    video.maskModel()->setMaskType(4);
    model().seekToFrame(30);

    std::atomic<bool> done{false};
    std::thread editing([&] {
        for (int round = 0; round < kEditRounds; ++round) {
            video.setStartFrame(round % 10);
            video.trimStartFrames(round % 10 + 5);
            video.setSpeed(round % 2 ? 1.5f : 1.0f);
            video.setFreezeTime(round % 3 ? -1 : 40);
            video.setTransition(round % 2 ? transition : QString());
            video.setPosition(QPointF(round, round));
            video.setScale(QPointF(1 + round * 0.1, 1));
            video.setOpacity(0.5f + round * 0.01f);
            video.setColorValue(0, round);
            video.setEntranceAnimation(round % 2 ? animation : QString());
            video.maskModel()->setRotation(round * 10.0f);
            text.setText(QString::number(round));
            text.setFontSize(20 + round);
            text.setStartFrame(round % 20);
            sticker.setRotation(round * 5.0f);
            sticker.setDurationFrames(60 + round);
            filter.setStartFrame(round % 30);
            filter.setIntensity(round * 5);
            effect.setSpeed(50 + round);
            auto copy = std::make_unique<AssetTrackItemModel>(video);
            copy->setVolume(round);
        }
        done = true;
    });
    // What the render thread does: a new frame each time (the renderer
    // draws a frame only once), seeked and drawn under the render mutex.
    int frames = 0;
    while (!done.load()) {
        preview.seek(20 + frames % 40, true);
        preview.requestRedraw();
        ++frames;
    }
    editing.join();
    EXPECT_GT(frames, 0);
}
