/*
 * Captures sound into a raw file while a recording runs and turns it into a WAV file when it
 * stops, as the header states a length known only at the end. startRecord() opens the raw file,
 * then asks for a capture, and sets mRecording last. The button, the dialog's close, the
 * destructor and the raw file's own limit all end in stopRecord(), which works from mBasePath and
 * mRecordedFormat. Playback is separate: it reads the finished WAV file and takes the format from
 * its header.
 */
#include "editor/sound/RecordMicrophoneWidget.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "editor/helper/Settings.h"
#include "editor/helper/TimeStamps.h"
#include "editor/helper/TimeText.h"
#include "editor/helper/UserNotice.h"
#include "editor/sound/QtAudioCaptureSource.h"
#include "editor/sound/QtAudioPlaybackSink.h"
#include "editor/sound/RawRecordingFile.h"
#include "editor/sound/WavHeader.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CTimerTime.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QString kFolderKey = QStringLiteral("record/folder");
constexpr qint64 kCopyChunk = 64 * 1024;

QString elapsedText(qlonglong seconds) {
    return formatTime(static_cast<int>(seconds), true);
}

// The base of a recording started now: the start time, and "-1", "-2", ...
// after it while a recording of that name is there.
QString freshBasePath(const QString& folder) {
    // A ".raw" file left by a failed conversion counts as taken too, so a new recording does not
    // empty it. With "S.wav" and "S-1.raw" present, the loop tries S and S-1 and settles on S-2.
    const QString stamp = folder + QLatin1Char('/') + currentDateTimeText();
    QString base = stamp;
    for (int n = 1; QFileInfo::exists(base + ".wav") || QFileInfo::exists(base + ".raw"); ++n)
        base = stamp + QLatin1Char('-') + QString::number(n);
    return base;
}

// The most bytes of samples a WAV file of the format can state, in whole
// frames.
qint64 wavDataLimit(const QAudioFormat& format) {
    // A format without a frame size counts as one byte a frame, which keeps the division valid.
    // For 4-byte frames the result is 4294967259 / 4 * 4 = 4294967256.
    const qint64 frame = std::max(1, format.bytesPerFrame());
    return WavHeader::kMaxDataLength / frame * frame;
}

// Copies length bytes in chunks; false when a read or a write fails.
bool copyBytes(QFile& from, QFile& to, qint64 length) {
    QByteArray chunk;
    // The last chunk is the rest: 150000 bytes go as 65536, 65536 and 18928. An empty read before
    // the length is reached counts as a failure; otherwise the loop would not end.
    for (qint64 left = length; left > 0; left -= chunk.size()) {
        chunk = from.read(std::min(left, kCopyChunk));
        if (chunk.isEmpty() || to.write(chunk) != chunk.size()) return false;
    }
    return true;
}

}  // namespace

RecordMicrophoneWidget::RecordMicrophoneWidget(QWidget* parent)
    : QDialog(parent),
      mCaptureFactory(&QtAudioCaptureSource::create),
      mPlaybackFactory(&QtAudioPlaybackSink::create) {
    setFixedSize(250, 150);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    mLayout = new QVBoxLayout(this);
    mElapsedTimer = std::make_unique<CTimerTime>();

    mTimeLabel = new QLabel(elapsedText(0), this);
    mTimeLabel->setAlignment(Qt::AlignCenter);
    mLayout->addWidget(mTimeLabel, 4);

    auto* row = new QHBoxLayout();
    mStartStopButton = new CPushButton(this);
    mStartStopButton->addStatus(QString(), QString::fromUtf8("开始"));
    mStartStopButton->addStatus(QString(), QString::fromUtf8("停止"));
    mStartStopButton->setFixedSize(60, 30);
    mStartStopButton->setTextColor(QColor(QStringLiteral("#005CFF")));
    mDoneButton = new CPushButton(QString::fromUtf8("完成"), this);
    mDoneButton->setFixedSize(60, 30);
    row->addWidget(mDoneButton);
    row->addWidget(mStartStopButton);
    mLayout->addLayout(row);

    connect(mStartStopButton, &CPushButton::signal_currentStatus, this, [this](int index) {
        if (index == 1) {
            startRecord();
        } else {
            stopRecord();
        }
    });
    // Closing passes through closeEvent(), which ends a running recording first.
    connect(mDoneButton, &QPushButton::clicked, this, &QWidget::close);
    // qOverload picks the slot: the header's using declaration also brings in the event handler of
    // the same name.
    connect(mElapsedTimer.get(), &CTimerTime::signal_timeoutS, this,
            qOverload<qlonglong>(&RecordMicrophoneWidget::timerEvent));
}

RecordMicrophoneWidget::~RecordMicrophoneWidget() {
    stopPlayback();
    stopRecord();
}

QString RecordMicrophoneWidget::recordingFolder() {
    // A setting that is stored but empty counts as unset.
    if (Settings::contains(kFolderKey)) {
        const QString folder = Settings::string(kFolderKey, QString());
        if (!folder.isEmpty()) return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recordings");
}

QAudioFormat RecordMicrophoneWidget::requestedFormat() {
    QAudioFormat format;
    format.setSampleRate(8000);
    format.setChannelCount(2);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    // WAV's 16-bit samples are signed.
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

void RecordMicrophoneWidget::setCaptureFactory(AudioCaptureFactory factory) {
    mCaptureFactory = std::move(factory);
}

void RecordMicrophoneWidget::setPlaybackFactory(AudioPlaybackFactory factory) {
    mPlaybackFactory = std::move(factory);
}

void RecordMicrophoneWidget::setDataLimit(qint64 bytes) {
    // Read at the next start. Zero or less leaves the header's limit in force, and a value above
    // that limit changes nothing, since the smaller of the two is taken.
    mDataLimit = bytes;
}

void RecordMicrophoneWidget::startRecord() {
    if (mRecording) return;
    const QString folder = recordingFolder();
    // The result is not needed here: without the folder the raw file does not open, and the start
    // ends there.
    QDir().mkpath(folder);
    const QString base = freshBasePath(folder);
    if (!openRawFile(base + ".raw")) {
        showStartStatus();
        return;
    }
    mAudioInput = mCaptureFactory(requestedFormat());
    if (!mAudioInput) {
        refuseWithoutDevice(base + ".raw");
        return;
    }
    // Set only once there is a capture, so a refused start leaves the previous recording as the
    // one to play.
    mBasePath = base;
    // A device that names no format: the header states the format asked for.
    mRecordedFormat = mAudioInput->format().isValid() ? mAudioInput->format() : requestedFormat();
    const qint64 limit = wavDataLimit(mRecordedFormat);
    // Limit and format have to stand before the capture starts, because it may push samples into
    // the raw file from then on.
    mRawFile->setLimit(mDataLimit > 0 ? std::min(mDataLimit, limit) : limit);
    mAudioInput->start(mRawFile.get());
    mElapsedTimer->start(100);
    mRecording = true;
}

// Nothing is made when the raw file cannot be: no capture, no ticker, and
// the button back on "开始".
bool RecordMicrophoneWidget::openRawFile(const QString& path) {
    // The limit is 0 only until startRecord() knows the capture's format; a block written under it
    // would stop the file at once.
    mRawFile = std::make_unique<RawRecordingFile>(path, 0);
    if (!mRawFile->openForWriting()) {
        qDebug().noquote() << QString::fromUtf8("打开失败失败") << path << mRawFile->fileError();
        mRawFile.reset();
        return false;
    }
    // Queued: it comes from inside the capture's write.
    connect(mRawFile.get(), &RawRecordingFile::stopped, this, &RecordMicrophoneWidget::onRawFileStopped,
            Qt::QueuedConnection);
    return true;
}

// Without an input device nothing is recorded: the raw file goes again, the
// button goes back to "开始", and the user is told why.
void RecordMicrophoneWidget::refuseWithoutDevice(const QString& rawPath) {
    qWarning("Recording: there is no audio input device; nothing is recorded");
    // Closed before it is removed, since Windows does not delete a file that is open.
    mRawFile->close();
    mRawFile.reset();
    QFile::remove(rawPath);
    showStartStatus();
    UserNotice::warn(this, QString::fromUtf8("无法录音"),
                     QString::fromUtf8("没有找到录音设备（麦克风），无法录音。\n请接上麦克风后再试。"));
}

void RecordMicrophoneWidget::onRawFileStopped() {
    // The queued call can arrive after the recording was ended by the button or the close; nothing
    // is left to do then.
    if (!mRecording) return;
    stopRecord();
    showStartStatus();
}

void RecordMicrophoneWidget::showStartStatus() {
    // Keeps the status change from reaching the constructor's handler, which would take status 0
    // as a request to stop.
    const QSignalBlocker blocker(mStartStopButton);
    mStartStopButton->setCurrentStatus(0);
}

void RecordMicrophoneWidget::stopRecord() {
    if (mRecording) {
        // Cleared before the file is announced, so that a receiver which stops the recording again
        // does not convert it twice.
        mRecording = false;
        mElapsedTimer->stop();
        mTimeLabel->setText(elapsedText(0));
        // The capture stops before the file it writes to is closed, and the file is closed before
        // writeWavFile() opens it by its path.
        mAudioInput->stop();
        mRawFile->close();
        // A recording without samples returns 0: its WAV file holds only the header and is not
        // announced, and neither is a failure, which is negative.
        if (writeWavFile(mBasePath + ".raw", mBasePath + ".wav", mRecordedFormat) > 0)
            emit signal_recordFinished(mBasePath + ".wav");
    }
    // Also reached when nothing is recording. The capture goes first, as it holds a plain pointer
    // to the raw file.
    mAudioInput.reset();
    mRawFile.reset();
}

qint64 RecordMicrophoneWidget::writeWavFile(const QString& rawPath, const QString& wavPath,
                                            const QAudioFormat& format) {
    QFile raw(rawPath);
    if (!raw.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Recording: cannot read" << rawPath << raw.errorString();
        return -1;
    }
    QFile wav(wavPath);
    if (!wav.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "Recording: cannot write" << wavPath << wav.errorString();
        return -2;
    }
    // Samples beyond what a header can state are left out, which also keeps the cast to 32 bits
    // exact.
    const qint64 length = std::min(raw.size(), wavDataLimit(format));
    const QByteArray header = WavHeader::build(format, static_cast<quint32>(length));
    // flush() brings out errors for bytes still in QFile's buffer, such as a full disk. The raw
    // file is deleted only after it succeeds, so a failure leaves the samples on disk.
    if (wav.write(header) != header.size() || !copyBytes(raw, wav, length) || !wav.flush()) {
        qWarning().noquote() << "Recording: writing" << wavPath << "failed:" << wav.errorString();
        wav.remove();
        return -2;
    }
    wav.close();
    raw.remove();
    return length;
}

void RecordMicrophoneWidget::timerEvent(qlonglong time) {
    mTimeLabel->setText(elapsedText(time));
}

void RecordMicrophoneWidget::on_pushButton_3_clicked() {
    stopPlayback();
    if (mBasePath.isEmpty()) return;
    auto file = std::make_unique<QFile>(mBasePath + ".wav");
    if (!file->open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Recording: cannot play" << file->fileName() << file->errorString();
        return;
    }
    // Reading the header also moves the file past it, so playback begins at the first sample.
    const std::optional<QAudioFormat> format = WavHeader::formatOf(file->read(WavHeader::kSize));
    if (!format) {
        qWarning().noquote() << "Recording: cannot play" << file->fileName() << "(no WAV header)";
        return;
    }
    // Held in members because the output goes on reading from the file after this method has
    // returned.
    mPlaybackFile = std::move(file);
    mPlaybackOutput = mPlaybackFactory(*format);
    mPlaybackOutput->start(mPlaybackFile.get());
}

void RecordMicrophoneWidget::stopPlayback() {
    // The output is stopped and destroyed before the file it reads from.
    if (mPlaybackOutput) mPlaybackOutput->stop();
    mPlaybackOutput.reset();
    mPlaybackFile.reset();
}

void RecordMicrophoneWidget::closeEvent(QCloseEvent* event) {
    stopRecord();
    QDialog::closeEvent(event);
}

}  // namespace KYZUVideoEngine::Cutbench
