// The preview's audio thread reads the engine's sound under the project
// model's lock while the GUI thread edits, seeks and resizes the project.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "editor/model/EditManagerLock.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kBlocks = 1000;
constexpr int kBlockFrames = 2300;

// What the audio playback does every tick: one block under the lock.
void readBlocks(std::atomic<int>& read) {
    {
        EditManagerLock lock;
        if (lock.editManager() && lock.editManager()->audioManager()) {
            lock.editManager()->audioManager()->prepare(kBlockFrames);
        }
    }
    for (int i = 0; i < kBlocks; ++i) {
        EditManagerLock lock;
        ProjectModel* model = ProjectModel::instance();
        if (model->fps() <= 0 || model->editWidth() <= 0) return;
        KYEdit::KYZUEditManager* engine = lock.editManager();
        if (!engine || !engine->audioManager()) continue;
        for (float* channel : engine->audioManager()->readSamples(kBlockFrames)) std::free(channel);
        read.fetch_add(1);
    }
}

}  // namespace

using ProjectModelThreads = kytest::ProjectModelFixture;

TEST_F(ProjectModelThreads, AnAudioThreadReadsBlocksWhileTheGuiThreadEdits) {
    model().setEditSize(QSize(320, 180));
    player(true);
    addContent(4.0);
    {
        EditManagerLock lock;
        ASSERT_NE(lock.editManager(), nullptr);
        const KYEdit::KYZUResource tone(KYEdit::KYZUResourceTypeAudioFile,
                                        std::string(KY_FIXTURE_DIR) + "/export_tone.wav");
        ASSERT_NE(lock.editManager()->createAudioTrack(tone, 2.0, nullptr), nullptr);
    }

    std::atomic<int> read{0};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        readBlocks(read);
        done.store(true);
    });
    // The GUI thread edits for as long as the sound is read, 20 rounds at
    // least: a track made and deleted, a seek that redraws, now and then a
    // resize of the project.
    int rounds = 0;
    for (; rounds < 20 || !done.load(); ++rounds) {
        std::string made;
        {
            EditManagerLock lock;
            if (KYEdit::KYZUTextTrack* text = lock.editManager()->createTextTrack(1.0, nullptr))
                made = text->uuid();
        }
        model().seekToFrame(rounds % 100);
        if (rounds % 10 == 5) model().setEditSize(rounds % 20 == 5 ? QSize(180, 320) : QSize(320, 180));
        EditManagerLock lock;
        lock.editManager()->deleteTrack(made);
    }
    audio.join();
    EXPECT_EQ(read.load(), kBlocks);
}
