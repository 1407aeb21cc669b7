// The preview's audio thread reads the engine's sound under the project
// model's lock while the GUI thread edits sounding clips through their
// models: made, placed, copied and deleted under the lock, their times,
// volumes and fades set without it, as the pages and the timeline do.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/TrackContentType.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kBlocks = 400;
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
