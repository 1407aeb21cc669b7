/*
 * Keeps one output at a time and passes the preview's samples to it. The format setters merely
 * store a value; it reaches an output when openDevice makes the next one, so a change during play
 * has no effect until then. start opens an output if there is none and stop frees it, so play
 * after a stop begins on a new output in the current fields. mStreaming implies a started mOutput,
 * which is why the byte counts and writes test the flag and not the pointer.
 */
#include "editor/model/AudioPlayer.h"

#include <QDebug>

#include "editor/model/PacedNullSink.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectPreview.h"
#include "editor/model/QAudioOutputSink.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// What a missing device is given to play ahead: a fifth of a second.
constexpr int kPacedBufferDivisor = 5;

bool previewPlays() {
    ProjectPreview* preview = ProjectModel::instance()->player();
    return preview && preview->isPlaying();
}

}  // namespace

AudioPlayer::AudioPlayer() : mDeviceName(defaultDeviceName()) {}

AudioPlayer::~AudioPlayer() {
    stop();
}

QString AudioPlayer::defaultDeviceName() {
    return QString::fromUtf8("默认设备");
}

void AudioPlayer::setSampleRate(int rate) {
    mSampleRate = rate;
}

void AudioPlayer::setChannelCount(int channels) {
    mChannelCount = channels;
}

void AudioPlayer::setSampleSize(int bits) {
    mSampleSize = bits;
}

void AudioPlayer::setSampleType(int type) {
    mSampleType = type;
}

void AudioPlayer::setByteOrder(int order) {
    mByteOrder = order;
}

void AudioPlayer::setCodec(const QString& codec) {
    mCodec = codec;
}

void AudioPlayer::applyFormat() {
    mFormat.setSampleRate(mSampleRate);
    mFormat.setChannelCount(mChannelCount);
    mFormat.setSampleSize(mSampleSize);
    mFormat.setCodec(mCodec);
    mFormat.setSampleType(static_cast<QAudioFormat::SampleType>(mSampleType));
    mFormat.setByteOrder(static_cast<QAudioFormat::Endian>(mByteOrder));
}

void AudioPlayer::openDevice(const QString& name) {
    // The old output is stopped and freed before the next one is made, and the format is filled in
    // before the sink receives it.
    stop();
    mDeviceName = name;
    applyFormat();
    if (mSinkFactory) {
        mOutput = mSinkFactory(name, mFormat);
    } else {
        mOutput = std::make_unique<QAudioOutputSink>(name, mFormat);
    }
}

bool AudioPlayer::start() {
    if (!mOutput) {
        openDevice(mDeviceName);
    } else if (mStreaming) {
        return true;
    }
    mStreaming = mOutput && mOutput->start();
    if (mStreaming) return true;
    qWarning() << "AudioPlayer: no output device plays" << mDeviceName << "; the sound is read and dropped";
    const qint64 bytesPerSecond = static_cast<qint64>(mFormat.bytesForDuration(1000000));
    mOutput = std::make_unique<PacedNullSink>(bytesPerSecond, bytesPerSecond / kPacedBufferDivisor);
    mOutput->start();
    mStreaming = true;
    return false;
}

void AudioPlayer::stop() {
    if (!mOutput) return;
    mOutput->stop();
    mOutput.reset();
    mStreaming = false;
}

qint64 AudioPlayer::bytesFree() const {
    return mStreaming ? mOutput->bytesFree() : 0;
}

qint64 AudioPlayer::bytesQueued() const {
    return mStreaming ? mOutput->bytesQueued() : 0;
}

qint64 AudioPlayer::write(const char* data, qint64 length) {
    if (!mStreaming || !previewPlays()) return 0;
    return mOutput->write(data, length);
}

qint64 AudioPlayer::writeData(const char* data, int length) {
    return write(data, length);
}

qint64 AudioPlayer::writeData(const QByteArray& data) {
    return mStreaming ? mOutput->write(data.constData(), data.size()) : 0;
}

void AudioPlayer::setSinkFactory(AudioSinkFactory factory) {
    mSinkFactory = std::move(factory);
}

}  // namespace KYZUVideoEngine::Cutbench
