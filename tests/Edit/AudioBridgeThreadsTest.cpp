// The audio manager read by an audio thread while the editing thread
// changes, adds and deletes audio tracks: the bridge's lock and the
// tracks' own keep the two apart (ThreadSanitizer runs this).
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
#include "Render/Edit/KYZUTrackGroup.h"
#include "tests/support/AudioTestSources.h"

using namespace KYEdit;

TEST(AudioBridgeThreads, BlocksAreReadWhileTracksChangeAndGo) {
    KYZUEditManager manager(KYZUOptions(64, 36, 25), false, 0, -1);
    manager.setDuration(30.0);
    const KYZUResource sine(KYZUResourceTypeAudioFile, kytest::audioFixture("audio_mono441.wav"));
    KYZUTrackGroup* group = manager.addGroupAtIndex(-1);
    std::vector<std::string> ids;
    auto add = [&](double at) {
        KYZUAudioTrack* track = manager.createAudioTrack(sine, 1.0, nullptr);
        ASSERT_NE(track, nullptr);
        group->addTrack(track, at);
        ids.push_back(track->uuid());
    };
    for (int i = 0; i < 3; ++i) add(i * 0.5);

    KYZUAudioManager* audio = manager.audioManager();
    audio->prepare(1024);
    std::atomic<bool> done{false};
    std::atomic<int> blocksRead{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (audio->isFinished()) audio->setCurrentTime(0.0);
            for (float* block : audio->readSamples(1024)) std::free(block);
            ++blocksRead;
        }
    });
    for (int i = 0; i < 10000; ++i) {
        auto* track = dynamic_cast<KYZUAudioTrack*>(manager.track(ids[size_t(i) % ids.size()]));
        ASSERT_NE(track, nullptr);
        const double step = (i % 100) / 100.0;
        track->setVolume(float(step));
        track->setFadeIn(step / 4.0);
        track->setFadeOut(step / 5.0);
        track->setStartTime(step);
        track->setDuration(0.5 + step);
        if (i % 1000 == 999) {
            manager.deleteTrack(ids.front());
            ids.erase(ids.begin());
            add(step);
            audio->duration();
        }
    }
    // Give the reader a few blocks over the final settings before stopping.
    const int seen = blocksRead.load();
    while (blocksRead.load() < seen + 4) std::this_thread::yield();
    done = true;
    reader.join();
    audio->stopReading();
    EXPECT_EQ(audio->audioTracks().size(), 3u);
}
