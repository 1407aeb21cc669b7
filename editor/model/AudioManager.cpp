/*
 * Plays the engine's sound mix through an audio output on a thread of its own, and measures peak
 * levels of raw sample data. The object moves itself to that thread, so start and stop only set
 * flags and queue the opening and closing of the output there. While the preview plays, timer
 * ticks take the engine lock, pump blocks from the mix to the player and then report to the sound
 * clock how much has been heard. The hand-over mutex guards what other threads pass across: the
 * sink factory, the number of the next output and the markers of waitForAudioThread.
 */
#include "editor/model/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QAudioFormat>
#include <QDebug>
#include <QMetaObject>
#include <QThread>
#include <QtEndian>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "editor/helper/CTimer.h"
#include "editor/model/AudioBlock.h"
#include "editor/model/AudioPlayer.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectPreview.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// How long the audio thread may take to end before a warning.
constexpr unsigned long kThreadStopWarningMs = 5000;
// The most blocks one tick gives the output: half a second of sound.
constexpr int kMostBlocksPerTick = 10;

// The pointer is used only while the caller still holds the lock it passed in; null when there is
// no edit manager.
KYEdit::KYZUAudioManager* mixOf(const EditManagerLock& lock) {
    return lock.editManager() ? lock.editManager()->audioManager() : nullptr;
}

// One sample's level at its byte position; 0 for a format it cannot read.
double sampleLevel(const QAudioFormat& format, const uchar* at) {
    const bool little = format.byteOrder() == QAudioFormat::LittleEndian;
    const bool isSigned = format.sampleType() == QAudioFormat::SignedInt;
    switch (format.sampleSize()) {
        case 8:
            return isSigned ? std::abs(static_cast<int>(static_cast<int8_t>(*at))) : *at;
        case 16: {
            const quint16 bits = little ? qFromLittleEndian<quint16>(at) : qFromBigEndian<quint16>(at);
            return isSigned ? std::abs(static_cast<int>(static_cast<qint16>(bits))) : bits;
        }
        case 32: {
            const quint32 bits = little ? qFromLittleEndian<quint32>(at) : qFromBigEndian<quint32>(at);
            if (format.sampleType() == QAudioFormat::Float) {
                // The bits are in host order by now, so copying them gives the float. Full scale
                // 1.0 becomes 2147483648, the scale of the 32-bit integers.
                float value = 0;
                std::memcpy(&value, &bits, sizeof value);
                return std::isnan(value) ? 0.0 : std::fabs(value) * 2147483648.0;
            }
            // Widened to double first: the absolute value of the lowest 32-bit integer does not
            // fit in an int.
            return isSigned ? std::fabs(static_cast<double>(static_cast<qint32>(bits))) : bits;
        }
        default:
            return 0;
    }
}

}  // namespace

AudioManager::AudioManager() {
    mPlayer = new AudioPlayer();
    mTimer = new CTimer();
    mThread = new QThread();
    // The output lives where it is written.
    moveToThread(mThread);
    mPlayer->moveToThread(mThread);
    mTimer->setTimerType(Qt::PreciseTimer);
    mTimer->setTimerCount(1);
    // The receiver lives on the audio thread, so a tick raised on another thread is queued and
    // runs there.
    connect(mTimer, &CTimer::signal_TimeOut, this, &AudioManager::timerOutEvent);
    mThread->start(QThread::InheritPriority);
}

AudioManager::~AudioManager() {
    // Cleared first, so that a tick still queued returns at once.
    mRunning.store(false);
    mTimer->stop();
    mThread->quit();
    if (!mThread->wait(kThreadStopWarningMs)) {
        qWarning("AudioManager: the audio thread has not ended after %lu ms; waiting on",
                 kThreadStopWarningMs);
        // Waits without limit, because destroying a QThread that still runs is fatal.
        mThread->wait();
    }
    // The thread has ended: its output goes here.
    delete mPlayer;
    delete mThread;
    delete mTimer;
}

void AudioManager::start() {
    {
        std::lock_guard<std::mutex> lock(mHandOverMutex);
        mNextOutput = mSoundClock.begin();
    }
    mRunning.store(true);
    // Queued calls run in the order they were posted, so a stop that follows closes the output
    // after this has opened it.
    QMetaObject::invokeMethod(this, "openOutput", Qt::QueuedConnection);
    mTimer->setInterval(kAudioTickMs);
    mTimer->start(-1);
}

void AudioManager::openOutput() {
    {
        std::lock_guard<std::mutex> lock(mHandOverMutex);
        mPlayer->setSinkFactory(mSinkFactory);
        // Ticks are published under the number of the output that is open, even if another start
        // has already drawn the next one.
        mOpenOutput = mNextOutput;
    }
    {
        EditManagerLock lock;
        if (KYEdit::KYZUAudioManager* mix = mixOf(lock)) {
            mPlayer->setSampleRate(static_cast<int>(mix->sampleRate()));
            mPlayer->setChannelCount(mix->channels());
            mix->prepare(kAudioBlockFrames);
        }
    }
    // The counts start again from zero with the new output, and bytes owed to the former one are
    // dropped.
    mWriter.clear();
    mPlayer->start();
}

void AudioManager::stop() {
    mTimer->stop();
    mRunning.store(false);
    mSoundClock.end();
    QMetaObject::invokeMethod(this, "closeOutput", Qt::QueuedConnection);
}

void AudioManager::closeOutput() {
    mPlayer->stop();
}

void AudioManager::seek(int frame) {
    EditManagerLock lock;
    KYEdit::KYZUAudioManager* mix = mixOf(lock);
    const int rate = ProjectModel::instance()->fps();
    if (!mix || rate <= 0) return;
    // Frame 45 at 30 frames per second sets the mix to 1.5 s.
    mix->setCurrentTime(static_cast<double>(static_cast<float>(frame) / static_cast<float>(rate)));
}

void AudioManager::setSinkFactory(AudioSinkFactory factory) {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    mSinkFactory = std::move(factory);
}

// Queues a marker behind the calls already posted to the audio thread and blocks until it has run.
// It must not be called on the audio thread itself, which could then never reach the marker.
void AudioManager::waitForAudioThread() {
    uint64_t asked = 0;
    {
        std::lock_guard<std::mutex> lock(mHandOverMutex);
        asked = ++mAsked;
    }
    QMetaObject::invokeMethod(this, "markReached", Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(mHandOverMutex);
    // Comparing counts lets several callers wait at once, and a marker that ran before the wait
    // began is not missed.
    mReachedChanged.wait(lock, [this, asked] { return mReached >= asked; });
}

void AudioManager::markReached() {
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    ++mReached;
    mReachedChanged.notify_all();
}

void AudioManager::timerOutEvent() {
    if (!mRunning.load()) return;
    // A paused preview takes no sound: the mix keeps its position.
    ProjectPreview* preview = ProjectModel::instance()->player();
    if (!preview || !preview->isPlaying() || !mPlayer->isOpen()) return;
    EditManagerLock lock;
    KYEdit::KYZUAudioManager* mix = mixOf(lock);
    if (!mix) return;
    // A tick that came late (a frame held the engine lock) catches up: the
    // blocks go while the output has room for a whole one, so that the
    // sound, which the playing picture follows, keeps its pace.
    for (int block = 0; block < kMostBlocksPerTick && mWriter.pump(*mix, *mPlayer); ++block) {
    }
    // Told even when no block went out, since the output goes on playing what it has queued.
    tellSoundClock(*mix);
}

void AudioManager::tellSoundClock(KYEdit::KYZUAudioManager& mix) {
    const double bytesPerSecond = mPlayer->format().bytesForDuration(1000000);
    if (bytesPerSecond <= 0) return;
    const qint64 taken = mWriter.takenBytes();
    // Capped at what was taken, so that the played time never falls below zero.
    const qint64 queued = std::min(taken, mPlayer->bytesQueued());
    SoundClock::Tick tick;
    tick.played = static_cast<double>(taken - queued) / bytesPerSecond;
    tick.queued = static_cast<double>(queued) / bytesPerSecond;
    // Counts all that was read from the mix, with the bytes the output has yet to take. At 176400
    // bytes per second, 176400 taken, 44100 queued and none pending give 0.75 s played, 0.25 s
    // queued and 1 s written.
    tick.written = static_cast<double>(taken + mWriter.pendingBytes()) / bytesPerSecond;
    tick.soundEnded = mix.isFinished() && mWriter.pendingBytes() == 0;
    mSoundClock.publish(mOpenOutput, tick, std::chrono::steady_clock::now());
}

double AudioManager::peakLevel(const QAudioFormat& format, const char* data, qint64 length) {
    const quint32 amplitude = maxAmplitude(format);
    const int sampleBytes = format.sampleSize() / 8;
    const qint64 frameBytes = static_cast<qint64>(format.channelCount()) * sampleBytes;
    if (amplitude == 0 || !data || frameBytes <= 0 || format.sampleSize() % 8 != 0) return 0;
    // An incomplete frame at the end is left out: 10 bytes of 16-bit stereo are 2 frames, so 4
    // samples.
    const qint64 samples = length / frameBytes * format.channelCount();
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    double loudest = 0;
    for (qint64 k = 0; k < samples; ++k)
        loudest = std::max(loudest, sampleLevel(format, bytes + k * sampleBytes));
    // A signed 16-bit sample of -32768 has level 32768 against an amplitude of 32767; the cap
    // keeps the result at 1.
    return std::min(loudest, static_cast<double>(amplitude)) / amplitude;
}

// The level that counts as 1 for a format. Zero marks a format that cannot be measured, such as
// 16-bit float, and peakLevel then gives 0.
quint32 AudioManager::maxAmplitude(const QAudioFormat& format) {
    const bool isUnsigned = format.sampleType() == QAudioFormat::UnSignedInt;
    switch (format.sampleSize()) {
        case 8:
            if (format.sampleType() == QAudioFormat::Float) return 0;
            return isUnsigned ? 255 : 127;
        case 16:
            if (format.sampleType() == QAudioFormat::Float) return 0;
            return isUnsigned ? 65535 : 32767;
        case 32:
            return isUnsigned ? 4294967295u : 2147483647u;
        default:
            return 0;
    }
}

}  // namespace KYZUVideoEngine::Cutbench
