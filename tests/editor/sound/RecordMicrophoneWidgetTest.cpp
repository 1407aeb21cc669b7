/*
 * Runs the microphone recorder from button click to finished WAV file, with fake audio devices and
 * a clock that stands still. While recording, the samples go to a raw file; stopping copies them
 * behind a 44-byte header, removes the raw file and announces the WAV by a signal. The tests check
 * the bytes on disk, the button's text, the signals and the notices to the user. Folder setting,
 * clock and notice sink are shared by the whole program, so a test that changes one has to put it
 * back.
 */
#include <gtest/gtest.h>

#include <QAudioDeviceInfo>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include "editor/helper/Clock.h"
#include "editor/helper/Settings.h"
#include "editor/helper/UserNotice.h"
#include "editor/sound/RecordMicrophoneWidget.h"
#include "editor/widgets/CPushButton.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/FakeAudioDevices.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Stored in the program-wide settings, so a value left behind would send the recordings of a later
// test to the wrong folder.
const QString kFolderKey = QStringLiteral("record/folder");

// Every recording starts in the same second, which makes file names predictable and forces name
// clashes on purpose.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2021, 3, 4), QTime(10, 20, 30)); }
};

// A file that can't be opened reads as empty, so a missing recording shows up as a wrong size.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a little-endian field of a WAV header. There is no bounds check: the bytes must reach at
// least to at + 4.
quint32 u32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A recorder whose microphone and speaker are fakes, on a fixed clock,
// writing into a fresh folder with a Chinese name and a space.
class RecorderTest : public ::testing::Test {
protected:
    // The recorder is already built when this runs, so the folder, the clock and both factories
    // must be ones it looks up later, at the start of a recording or playback. The folder itself
    // is not created here.
    void SetUp() override {
        folder = QString::fromStdString(temp.path().string()) + QString::fromUtf8("/录音 1");
        Settings::setString(kFolderKey, folder);
        Clock::install(&clock);
        recorder.setCaptureFactory(captures.factory());
        recorder.setPlaybackFactory(playbacks.factory());
    }
    void TearDown() override {
        // The installed clock is a member of this fixture, so it has to be taken out before the
        // fixture is destroyed.
        Clock::install(nullptr);
        Settings::instance().remove(kFolderKey);
    }

    // Found by not being the "完成" button, because its own text changes between "开始" and "停止".
    // Returns null if there is no such button.
    CPushButton* startStop() {
        for (CPushButton* b : recorder.findChildren<CPushButton*>())
            if (b->text() != QString::fromUtf8("完成")) return b;
        return nullptr;
    }
    CPushButton* done() {
        for (CPushButton* b : recorder.findChildren<CPushButton*>())
            if (b->text() == QString::fromUtf8("完成")) return b;
        return nullptr;
    }
    QString path(const char* name) const { return folder + QLatin1Char('/') + QString::fromUtf8(name); }

    // One recording of the bytes, from the button's click to its next.
    void record(const QByteArray& samples) {
        QTest::mouseClick(startStop(), Qt::LeftButton);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(recorder.isRecording());
        ASSERT_TRUE(captures.push(samples));
        QTest::mouseClick(startStop(), Qt::LeftButton);
    }

    kytest::TempDir temp;
    QString folder;
    FixedClock clock;
    kytest::FakeAudioCaptures captures;
    kytest::FakeAudioPlaybacks playbacks;
    // Declared last and therefore destroyed first, while the fakes, the clock and the folder it
    // uses still exist.
    RecordMicrophoneWidget recorder;
};

}  // namespace

TEST_F(RecorderTest, ASecondOfSoundBecomesAWavFileNamedAfterTheStartTime) {
    QSignalSpy finished(&recorder, &RecordMicrophoneWidget::signal_recordFinished);
    EXPECT_EQ(startStop()->text(), QString::fromUtf8("开始"));
    // The folder appears with the first recording, not with the widget.
    EXPECT_FALSE(QFileInfo::exists(folder));
    // 8000 frames of two channels at two bytes each are 32000 bytes, one second at 8000 Hz.
    const QByteArray second = kytest::pcm16Tone(8000, 2, 8000, 440, 12000);

    QTest::mouseClick(startStop(), Qt::LeftButton);
    EXPECT_EQ(startStop()->text(), QString::fromUtf8("停止"));
    ASSERT_EQ(captures.requested().size(), 1u);
    EXPECT_EQ(captures.requested()[0], kytest::pcm16Format(8000, 2)) << "signed 16-bit samples are asked for";
    EXPECT_TRUE(QFileInfo::exists(path("2021-03-04-10-20-30.raw")));
    // Sent in two unequal blocks, to show that the file joins them in order without a gap.
    ASSERT_TRUE(captures.push(second.left(10000)));
    ASSERT_TRUE(captures.push(second.mid(10000)));
    QTest::mouseClick(startStop(), Qt::LeftButton);
    // A second stop finds nothing running and must not announce the file again, so the signal
    // count below stays 1.
    recorder.stopRecord();

    EXPECT_EQ(startStop()->text(), QString::fromUtf8("开始"));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toString(), path("2021-03-04-10-20-30.wav"));
    EXPECT_FALSE(QFileInfo::exists(path("2021-03-04-10-20-30.raw")));
    const QByteArray wav = fileBytes(path("2021-03-04-10-20-30.wav"));
    // 44 bytes of header and 32000 of sound. The RIFF size leaves out its own first 8 bytes, hence
    // 32036.
    ASSERT_EQ(wav.size(), 32044);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(u32(wav, 4), 32036u);
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    // The format chunk is 16 bytes long and its first field, 1, means plain PCM.
    EXPECT_EQ(u32(wav, 16), 16u);
    EXPECT_EQ(u16(wav, 20), 1u);
    EXPECT_EQ(u16(wav, 22), 2u);
    EXPECT_EQ(u32(wav, 24), 8000u);
    // Bytes per second: 8000 frames of 4 bytes, the frame size that follows at offset 32.
    EXPECT_EQ(u32(wav, 28), 32000u);
    EXPECT_EQ(u16(wav, 32), 4u);
    EXPECT_EQ(u16(wav, 34), 16u);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(u32(wav, 40), 32000u);
    EXPECT_EQ(wav.mid(44), second);
    EXPECT_TRUE(captures.made()[0]->destroyed) << "the capture is freed";
}

TEST_F(RecorderTest, TheHeaderStatesTheFormatTheMicrophoneDelivered) {
    // This fake delivers mono at 44100 Hz whatever it is asked for, so the header can't simply
    // repeat the requested format.
    kytest::FakeAudioCaptures mono(kytest::pcm16Format(44100, 1));
    recorder.setCaptureFactory(mono.factory());
    QTest::mouseClick(startStop(), Qt::LeftButton);
    ASSERT_TRUE(mono.push(kytest::pcm16Tone(4410, 1, 44100, 440, 8000)));
    recorder.stopRecord();
    const QByteArray wav = fileBytes(path("2021-03-04-10-20-30.wav"));
    // 4410 mono frames of two bytes are 8820 bytes. At 44100 frames a second the same two bytes
    // give the rate of 88200.
    ASSERT_EQ(wav.size(), 44 + 8820);
    EXPECT_EQ(u16(wav, 22), 1u);
    EXPECT_EQ(u32(wav, 24), 44100u);
    EXPECT_EQ(u32(wav, 28), 88200u);
    EXPECT_EQ(u16(wav, 32), 2u);
    EXPECT_EQ(u16(wav, 34), 16u);
}

TEST_F(RecorderTest, AnEmptyRecordingLeavesABareHeaderAndIsNotAnnounced) {
    QSignalSpy finished(&recorder, &RecordMicrophoneWidget::signal_recordFinished);
    record(QByteArray());
    EXPECT_EQ(finished.count(), 0);
    // The stop still writes the header and removes the raw file; it only keeps back the signal, as
    // there is no sound to offer.
    EXPECT_EQ(QFileInfo(path("2021-03-04-10-20-30.wav")).size(), 44);
    EXPECT_FALSE(QFileInfo::exists(path("2021-03-04-10-20-30.raw")));
}

TEST_F(RecorderTest, ClosingTheDialogFinishesTheRecordingLikeDone) {
    QSignalSpy finished(&recorder, &RecordMicrophoneWidget::signal_recordFinished);
    // Both ways out must end alike: closing the window directly and clicking "完成".
    const std::function<void()> closes[] = {[this] { recorder.close(); },
                                            [this] { QTest::mouseClick(done(), Qt::LeftButton); }};
    for (const auto& close : closes) {
        finished.clear();
        recorder.show();
        // On the second pass this starts a recording only because the extra click at the end of
        // the first pass brought the button back to "开始".
        QTest::mouseClick(startStop(), Qt::LeftButton);
        ASSERT_TRUE(captures.push(kytest::pcm16Tone(80, 2, 8000, 440, 1000)));
        close();
        EXPECT_FALSE(recorder.isVisible());
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(finished.count(), 1);
        // The button keeps its status over the close: the next click stops
        // nothing and shows "开始" again.
        QTest::mouseClick(startStop(), Qt::LeftButton);
        EXPECT_EQ(startStop()->text(), QString::fromUtf8("开始"));
        // The extra click has started no recording either, or a second one would be waiting to be
        // announced.
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(RecorderTest, RecordingsOfOneSecondTakeNumberedNames) {
    // The two sounds differ in length, 320 and 640 bytes, as well as in pitch, so an overwritten
    // or swapped file is noticed.
    const QByteArray first = kytest::pcm16Tone(80, 2, 8000, 440, 1000);
    const QByteArray second = kytest::pcm16Tone(160, 2, 8000, 220, 2000);
    record(first);
    // The first raw file is gone by now, so it is the finished .wav that makes the name count as
    // taken.
    record(second);
    record(first);
    EXPECT_EQ(fileBytes(path("2021-03-04-10-20-30.wav")).mid(44), first);
    EXPECT_EQ(fileBytes(path("2021-03-04-10-20-30-1.wav")).mid(44), second);
    EXPECT_EQ(fileBytes(path("2021-03-04-10-20-30-2.wav")).mid(44), first);
    // The base path carries the number but no suffix; .raw and .wav are put behind it.
    EXPECT_EQ(recorder.basePath(), path("2021-03-04-10-20-30-2"));
}

TEST_F(RecorderTest, ARawFileThatCannotBeMadeStartsNothing) {
    // A plain file stands where a folder would be needed, so the folder below it can't be made,
    // whatever rights the user has.
    const QString blocker = QString::fromStdString(temp.write("plain file", "x"));
    Settings::setString(kFolderKey, blocker + "/recordings");
    kytest::QtMessages messages;
    QTest::mouseClick(startStop(), Qt::LeftButton);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(startStop()->text(), QString::fromUtf8("开始"));
    EXPECT_TRUE(captures.made().empty()) << "no capture is made";
    EXPECT_TRUE(messages.all().join('\n').contains(QString::fromUtf8("打开失败失败")));
    EXPECT_FALSE(QFileInfo::exists(blocker + "/recordings"));
    // The setting is read anew at each start, so the same recorder works again once the folder is
    // usable.
    Settings::setString(kFolderKey, folder);
    QTest::mouseClick(startStop(), Qt::LeftButton);
    EXPECT_TRUE(recorder.isRecording()) << "the next click tries again";
    EXPECT_EQ(startStop()->text(), QString::fromUtf8("停止"));
}

// A machine without an audio input device: each click on "开始" says so,
// records nothing and makes no file; the button stays on "开始".
TEST_F(RecorderTest, WithoutAnInputDeviceNothingIsRecordedAndTheUserIsTold) {
    int asked = 0;
    // A null capture is how a factory reports that there is no input device. The counter shows
    // that each click asks again instead of remembering the first answer.
    recorder.setCaptureFactory([&asked](const QAudioFormat&) {
        ++asked;
        return std::unique_ptr<AudioCaptureSource>();
    });
    QStringList told;
    // The sink takes the notice in place of a message box, which would wait for a user.
    UserNotice::setSink([&](QWidget* parent, const QString& title, const QString& text) {
        // The comparison prints as 1 when the notice belongs to the recorder's window. Title and
        // text are put in by one call, so a percent sign in the title can't be taken for a
        // placeholder.
        told << QStringLiteral("%1 %2: %3").arg(parent == &recorder).arg(title, text);
    });
    QSignalSpy finished(&recorder, &RecordMicrophoneWidget::signal_recordFinished);
    kytest::QtMessages messages;
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(startStop(), Qt::LeftButton);
        EXPECT_EQ(asked, click);
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(startStop()->text(), QString::fromUtf8("开始"));
        ASSERT_EQ(told.size(), click);
        EXPECT_EQ(
            told.last(),
            QString::fromUtf8("1 无法录音: 没有找到录音设备（麦克风），无法录音。\n请接上麦克风后再试。"));
    }
    // Stopping and closing while nothing runs must neither announce a file nor leave one.
    recorder.stopRecord();
    recorder.close();
    EXPECT_EQ(finished.count(), 0);
    // A folder that was never created lists as empty too, so both outcomes pass.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty())
        << QDir(folder).entryList().join(' ').toStdString();
    EXPECT_EQ(recorder.findChild<QLabel*>()->text(), "00:00:00");
    EXPECT_EQ(messages.lines(QtWarningMsg).filter("no audio input device").size(), 2);
    // The sink refers to local variables of this test, so it must be removed before they go out of
    // scope.
    UserNotice::setSink({});
}

TEST_F(RecorderTest, ARecordingStopsByItselfAtItsLimit) {
    QSignalSpy finished(&recorder, &RecordMicrophoneWidget::signal_recordFinished);
    // The limit counts bytes of sound. 300 stereo frames are 1200 bytes sent as 600 and 600, so
    // the second block crosses the limit and only its first 400 bytes are kept.
    recorder.setDataLimit(1000);
    const QByteArray sound = kytest::pcm16Tone(300, 2, 8000, 440, 1000);
    QTest::mouseClick(startStop(), Qt::LeftButton);
    ASSERT_TRUE(captures.push(sound.left(600)));
    ASSERT_TRUE(captures.push(sound.mid(600)));
    // wait() accepts only a signal that arrives while it waits, so the stop has to come from the
    // event loop after push() has returned, not from inside the capture's own write.
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(startStop()->text(), QString::fromUtf8("开始"));
    const QByteArray wav = fileBytes(path("2021-03-04-10-20-30.wav"));
    EXPECT_EQ(u32(wav, 40), 1000u);
    EXPECT_EQ(wav.mid(44), sound.left(1000));
}

TEST_F(RecorderTest, PlaybackSkipsTheHeaderAndReplacesTheLastPlayback) {
    // With no recording yet, the click must not even ask for a playback device.
    recorder.on_pushButton_3_clicked();
    EXPECT_TRUE(playbacks.made().empty()) << "nothing recorded yet";
    // Mono at 44100 Hz differs from the 8000 Hz stereo the recorder asks for, so the check of the
    // playback format shows which of the two it uses.
    kytest::FakeAudioCaptures mono(kytest::pcm16Format(44100, 1));
    recorder.setCaptureFactory(mono.factory());
    QTest::mouseClick(startStop(), Qt::LeftButton);
    ASSERT_TRUE(mono.push(kytest::pcm16Tone(441, 1, 44100, 440, 8000)));
    QTest::mouseClick(startStop(), Qt::LeftButton);

    recorder.on_pushButton_3_clicked();
    // The second click comes while the first playback is still running, which has to be stopped
    // and freed before it is replaced.
    recorder.on_pushButton_3_clicked();
    ASSERT_EQ(playbacks.made().size(), 2u);
    const kytest::FakeAudioLife& first = *playbacks.made()[0];
    const kytest::FakeAudioLife& second = *playbacks.made()[1];
    EXPECT_TRUE(first.stopped && first.destroyed);
    EXPECT_TRUE(second.started && !second.stopped);
    // Playback starts behind the 44 bytes of header, which would otherwise be heard as a click.
    EXPECT_EQ(second.startPosition, 44);
    EXPECT_EQ(second.format, kytest::pcm16Format(44100, 1));
}

TEST_F(RecorderTest, TheTimeLabelShowsThePaddedElapsedTime) {
    QLabel* label = recorder.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "00:00:00");
    // The argument is the elapsed time in seconds: 65 gives one minute and five seconds, each part
    // padded to two digits.
    recorder.timerEvent(65);
    EXPECT_EQ(label->text(), "00:01:05");
    record(QByteArray("abcd"));
    EXPECT_EQ(label->text(), "00:00:00");
}

TEST(RecordMicrophoneWidget, TheWavWriterCopiesInChunksAndKeepsTheRawFileOnFailure) {
    kytest::TempDir temp;
    // An odd size is no multiple of an even chunk size, so the last chunk is a short one and its
    // length has to be respected.
    QByteArray raw(200001, Qt::Uninitialized);
    for (int i = 0; i < raw.size(); ++i) raw[i] = static_cast<char>(i * 7);
    const QString rawPath = QString::fromStdString(temp.write("in.raw", raw.toStdString()));
    const QString wavPath = QString::fromStdString(temp.file("out.wav"));

    // The negative results tell the two failures apart: -1 when the raw file can't be opened, -2
    // when the WAV file can't be created, here because its folder is missing.
    EXPECT_EQ(RecordMicrophoneWidget::writeWavFile(QString::fromStdString(temp.file("none.raw")), wavPath),
              -1);
    EXPECT_EQ(RecordMicrophoneWidget::writeWavFile(rawPath, QString::fromStdString(temp.file("no/such.wav"))),
              -2);
    // The raw file is then the only copy of the sound, so it may be deleted only after a complete
    // copy.
    EXPECT_TRUE(QFileInfo::exists(rawPath));

    // On success the result is the number of sound bytes copied, without the header.
    EXPECT_EQ(RecordMicrophoneWidget::writeWavFile(rawPath, wavPath), 200001);
    const QByteArray wav = fileBytes(wavPath);
    EXPECT_EQ(u32(wav, 40), 200001u);
    EXPECT_EQ(wav.mid(44), raw);
    EXPECT_FALSE(QFileInfo::exists(rawPath));
}

TEST(RecordMicrophoneWidget, WithoutASettingRecordingsGoUnderTheProgramsData) {
    Settings::instance().remove(kFolderKey);
    kytest::TempDir data;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    // Has to come before the expected path is worked out, because Qt builds that path from this
    // variable.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recordings");
    EXPECT_EQ(RecordMicrophoneWidget::recordingFolder(), expected);
    // Makes sure the variable took effect; otherwise the comparison above could pass with both
    // sides pointing into the user's real data folder.
    EXPECT_TRUE(expected.startsWith(QString::fromStdString(data.path().string())));
    Settings::setString(kFolderKey, QString());
    EXPECT_EQ(RecordMicrophoneWidget::recordingFolder(), expected) << "an empty setting is no folder";
    Settings::instance().remove(kFolderKey);
    qputenv("XDG_DATA_HOME", before);
}

// The real capture and playback with no audio device in the machine: the
// recording is refused with a word, and nothing crashes.
TEST(RecordMicrophoneWidget, TheRealDevicesWithoutHardwareRecordNothingAndSaySo) {
    // With a microphone present the widget would really record, and the checks for a refusal would
    // not hold.
    if (!QAudioDeviceInfo::defaultInputDevice().isNull()) GTEST_SKIP() << "this machine has a microphone";
    kytest::TempDir temp;
    Settings::setString(kFolderKey, QString::fromStdString(temp.path().string()));
    int told = 0;
    UserNotice::setSink([&told](QWidget*, const QString&, const QString&) { ++told; });
    {
        // Lives in a block of its own, so its destructor has run before the folder is checked for
        // files and the sink is removed.
        RecordMicrophoneWidget recorder;
        QSignalSpy finished(&recorder, &RecordMicrophoneWidget::signal_recordFinished);
        recorder.startRecord();
        QCoreApplication::processEvents();
        recorder.stopRecord();
        // Playback is asked for as well, with nothing recorded to play.
        recorder.on_pushButton_3_clicked();
        recorder.startRecord();
        EXPECT_FALSE(recorder.isRecording());
        // One notice for each of the two starts; the stop and the playback click add none.
        EXPECT_EQ(told, 2);
        EXPECT_EQ(finished.count(), 0);
    }
    EXPECT_TRUE(QDir(QString::fromStdString(temp.path().string())).entryList(QDir::Files).isEmpty());
    UserNotice::setSink({});
    Settings::instance().remove(kFolderKey);
}
