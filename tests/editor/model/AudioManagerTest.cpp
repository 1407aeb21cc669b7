#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include <QAudioFormat>
#include <QTest>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "editor/model/AudioBlock.h"
#include "editor/model/AudioBlockWriter.h"
#include "editor/model/AudioManager.h"
#include "editor/model/AudioPlayer.h"
#include "editor/model/QAudioOutputSink.h"
#include "editor/model/SoundClock.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/MemoryAudioSink.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QAudioFormat playbackFormat() {
    AudioPlayer player;
    player.applyFormat();
    return player.format();
}

class AudioManagerTest : public kytest::ProjectModelFixture {
protected:
    void TearDown() override {
        model().audioManager()->stop();
        model().audioManager()->setSinkFactory(nullptr);
        model().audioManager()->waitForAudioThread();
        kytest::ProjectModelFixture::TearDown();
    }

    // A stereo tone of the seconds, from the start of the project.
    void addTone(double seconds) {
        EditManagerLock lock(model());
        ASSERT_NE(lock.editManager(), nullptr);
        const KYEdit::KYZUResource tone(KYEdit::KYZUResourceTypeAudioFile,
                                        std::string(KY_FIXTURE_DIR) + "/editor_tone.wav");
        ASSERT_NE(lock.editManager()->createAudioTrack(tone, seconds, nullptr), nullptr);
    }
    // Four seconds of content and of tone; the model's sound goes into the
    // memory sink returned.
    std::shared_ptr<kytest::MemoryAudioSink> fourSecondsIntoMemory() {
        addContent(4.0);
        addTone(4.0);
        auto memory = std::make_shared<kytest::MemoryAudioSink>();
        model().audioManager()->setSinkFactory(kytest::sharedSinkFactory(memory));
        return memory;
    }
    int64_t mixPosition() {
        EditManagerLock lock(model());
        return lock.editManager()->audioManager()->currentPosition();
    }
};

}  // namespace

TEST_F(AudioManagerTest, WhileThePreviewPlaysTheSoundReachesTheOutputAndAPausedTickReadsNothing) {
    GLVideoPlayer& preview = player(true);
    const std::shared_ptr<kytest::MemoryAudioSink> memory = fourSecondsIntoMemory();
    AudioManager& audio = *model().audioManager();
    const int64_t before = mixPosition();
    preview.play();
    audio.start();
    QTest::qWait(300);
    preview.pause();
    audio.waitForAudioThread();
    const int64_t paused = mixPosition();
    EXPECT_GT(memory->taken().size(), 0);
    // A tick that saw the preview playing just before the pause has read its
    // block, and the output, which writes only while the preview plays, then
    // refuses it: at most that one block is read and not written.
    const int64_t unwritten = (paused - before) * 4 - memory->taken().size();
    EXPECT_GE(unwritten, 0) << "nothing was written that was not read";
    EXPECT_TRUE(unwritten == 0 || unwritten == kAudioBlockBytes)
        << "every byte read was written: " << unwritten;

    QTest::qWait(150);
    audio.waitForAudioThread();
    EXPECT_EQ(mixPosition(), paused) << "a paused tick reads nothing";
    audio.stop();
    audio.waitForAudioThread();
    EXPECT_FALSE(memory->started());
}

// The sound clock that the playing picture follows tells, for each start
// of the sound, what its output was given (the bytes it took, and a block
// it still owes) and how much of it has been heard: never more than it took,
// never less than that less what its buffer holds.
TEST_F(AudioManagerTest, TheSoundClockTellsWhatEachOutputWasGivenAndHasPlayed) {
    GLVideoPlayer& preview = player(true);
    const std::shared_ptr<kytest::MemoryAudioSink> memory = fourSecondsIntoMemory();
    AudioManager& audio = *model().audioManager();
    const double bytesPerSecond = playbackFormat().bytesForDuration(1000000);
    uint64_t previous = audio.soundClock().read(std::chrono::steady_clock::now()).output;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const qint64 takenBefore = memory->taken().size();
        preview.play();
        audio.start();
        QTest::qWait(300);
        preview.pause();
        audio.waitForAudioThread();
        const SoundClock::Reading sound = audio.soundClock().read(std::chrono::steady_clock::now());
        EXPECT_TRUE(sound.running);
        EXPECT_EQ(sound.output, previous + 1) << "each start its own output";
        previous = sound.output;
        const qint64 taken = memory->taken().size() - takenBefore;
        EXPECT_GT(taken, 0);
        const qint64 given = std::llround(sound.written * bytesPerSecond);
        EXPECT_TRUE(given == taken || given == taken + kAudioBlockBytes) << given << " of " << taken;
        EXPECT_LE(sound.played * bytesPerSecond, taken + 1.0);
        EXPECT_GE(sound.played * bytesPerSecond, taken - 4 * kAudioBlockBytes - 1.0);
        audio.stop();
        audio.waitForAudioThread();
        EXPECT_FALSE(audio.soundClock().read(std::chrono::steady_clock::now()).running);
    }
}

TEST_F(AudioManagerTest, OverTenSecondsTheEngineMovesByExactlyWhatWasWrittenAndStopsAtTheEnd) {
    player(true);
    addContent(2.0);
    addTone(2.0);
    std::chrono::steady_clock::time_point now{};
    kytest::MemoryAudioSink sink(4 * 9200, [&now] { return now; });
    sink.start();
    AudioBlockWriter writer;
    auto tick = [&] {
        EditManagerLock lock(model());
        const bool read = writer.pump(*lock.editManager()->audioManager(), sink);
        now += std::chrono::milliseconds(50);
        return read;
    };
    {
        EditManagerLock lock(model());
        lock.editManager()->audioManager()->prepare(2300);
    }
    const int64_t start = mixPosition();
    int reads = 0;
    for (int i = 0; i < 200; ++i) reads += tick() ? 1 : 0;
    EXPECT_EQ(sink.offered(), sink.taken().size());
    EXPECT_EQ((mixPosition() - start) * 4, sink.taken().size());
    // The 2-s tone ended on the way: nothing after the end ...
    const int64_t end = mixPosition();
    EXPECT_FALSE(tick());
    EXPECT_EQ(mixPosition(), end);
    EXPECT_GT(reads, 0);
    // ... until a seek back.
    model().audioManager()->seek(25);
    {
        EditManagerLock lock(model());
        EXPECT_DOUBLE_EQ(lock.editManager()->audioManager()->currentTime(), 1.0);
    }
    now += std::chrono::seconds(1);
    EXPECT_TRUE(tick());
}

TEST_F(AudioManagerTest, WithoutAnOutputDeviceNothingCrashesAndTheSoundIsTakenAtItsPace) {
    for (const QString& name : {AudioPlayer::defaultDeviceName(), QStringLiteral("no such device")}) {
        QAudioOutputSink device(name, playbackFormat());
        if (device.start()) GTEST_SKIP() << "this machine has an output device";
        const QByteArray block(9200, '\0');
        EXPECT_EQ(device.bytesFree(), 0);
        EXPECT_EQ(device.write(block.constData(), block.size()), 0);
        device.stop();
    }
    AudioPlayer player;
    EXPECT_FALSE(player.start());
    EXPECT_TRUE(player.isOpen());
    const QByteArray block(9200, '\0');
    EXPECT_EQ(player.writeData(block), 9200) << "taken and dropped";
    EXPECT_EQ(player.writeData(block.constData(), block.size()), 0) << "the preview does not play";
    player.stop();
    EXPECT_FALSE(player.isOpen());
}
