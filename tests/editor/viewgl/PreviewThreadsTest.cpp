// The preview's three threads together: the GUI thread plays, pauses,
// seeks and edits the project under the engine lock while the render
// thread draws and the audio thread reads the mix.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QCoreApplication>
#include <QTest>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "editor/model/AudioManager.h"
#include "tests/editor/viewgl/PreviewFixture.h"
#include "tests/support/editor/MemoryAudioSink.h"

using namespace KYZUVideoEngine::Cutbench;

using PreviewThreads = kytest::PreviewFixture;

TEST_F(PreviewThreads, PlayPauseSeekEditAndSoundTogether) {
    startEngine();
    addStill(2.0);
    {
        EditManagerLock lock(model());
        const KYEdit::KYZUResource tone(KYEdit::KYZUResourceTypeAudioFile,
                                        std::string(KY_FIXTURE_DIR) + "/editor_tone.wav");
        ASSERT_NE(lock.editManager()->createAudioTrack(tone, 2.0, nullptr), nullptr);
    }
    // Shared with the factory, so the test can still read the sound once playback has ended.
    auto sound = std::make_shared<kytest::MemoryAudioSink>();
    AudioManager& audio = *model().audioManager();
    audio.setSinkFactory(kytest::sharedSinkFactory(sound));

    for (int cycle = 0; cycle < 200; ++cycle) {
        player().play();
        audio.start();
        emit player().renderRequested(0);
        QCoreApplication::processEvents();
        player().seek(cycle % 50, false);
        // Each twentieth cycle runs 120 ms, long enough for both threads to get going; the others
        // switch after about 1 ms. qWait also handles pending events.
        QTest::qWait(cycle % 20 == 0 ? 120 : 1);
        player().pause();
        std::string made;
        {
            EditManagerLock lock(model());
            // Only the uuid leaves the locked block, not the track pointer; the later block finds
            // the track by it.
            if (KYEdit::KYZUTextTrack* text = lock.editManager()->createTextTrack(1.0, nullptr))
                made = text->uuid();
        }
        // Steps of 7 modulo 50 reach all 50 positions, jumping back at times: cycle 8 goes to 6.
        model().seekToFrame((cycle * 7) % 50);
        {
            EditManagerLock lock(model());
            lock.editManager()->deleteTrack(made);
        }
        // Odd cycles skip this stop, so the next start follows without one.
        if (cycle % 2 == 0) audio.stop();
    }
    audio.stop();
    // The audio thread is waited for before the sink is read, so nothing is still adding to it.
    audio.waitForAudioThread();
    kytest::drainRenderThread(player());
    audio.setSinkFactory(nullptr);
    EXPECT_GT(sound->taken().size(), 0);
}
