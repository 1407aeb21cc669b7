#pragma once

#include <memory>

#include <QAudioFormat>
#include <QDialog>
#include <QString>

#include "editor/sound/AudioCaptureSource.h"
#include "editor/sound/AudioPlaybackSink.h"

class QFile;
class QLabel;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class CPushButton;
class CTimerTime;
class RawRecordingFile;

// The microphone dialog of the media library: "开始" (start) records the
// default microphone into "<start time>.raw" in the recordings folder,
// "停止" (stop) turns it into "<start time>.wav" (a 44-byte header stating
// the format recorded, then the samples) and announces the file; "完成"
// (done) and the title bar's close button stop a recording the same way
// and hide the dialog. The start time reads "yyyy-MM-dd-hh-mm-ss"; a second
// recording in the same second takes "-1", "-2", ... after it. The folder is
// the setting "record/folder", or "recordings" under the program's data
// folder, made on first use. A recording stops by itself before its WAV
// file would pass 4 GiB. On a machine without an audio input device "开始"
// records nothing, makes no file and says so in a box (UserNotice). GUI
// thread only; owned by its Qt parent.
class RecordMicrophoneWidget : public QDialog {
    Q_OBJECT

public:
    explicit RecordMicrophoneWidget(QWidget* parent = nullptr);
    ~RecordMicrophoneWidget() override;

    // Where recordings go; made by the next start when missing.
    static QString recordingFolder();
    // What the dialog asks of the microphone: 8000 Hz, 2 channels, signed
    // 16-bit little-endian PCM.
    static QAudioFormat requestedFormat();
    // Writes the header for the format and the raw file's bytes into the WAV
    // file and deletes the raw file; returns the data length, -1 when the raw
    // file does not open, -2 when the WAV file cannot be written (the raw
    // file then stays and no WAV file is left).
    static qint64 writeWavFile(const QString& rawPath, const QString& wavPath,
                               const QAudioFormat& format = requestedFormat());

    // Where the sound comes from and goes to: the default devices unless
    // replaced (tests).
    void setCaptureFactory(AudioCaptureFactory factory);
    void setPlaybackFactory(AudioPlaybackFactory factory);
    // The most bytes of samples a recording keeps before it stops by itself;
    // by default what a WAV header can state.
    void setDataLimit(qint64 bytes);

    bool isRecording() const { return mRecording; }
    // The last recording's path without its suffix; empty before the first.
    QString basePath() const { return mBasePath; }

signals:
    void signal_recordFinished(QString file);

public slots:
    void startRecord();
    // Ends a recording and announces its WAV file when it holds samples;
    // always frees the capture and the raw file.
    void stopRecord();
    // Shows the padded elapsed time of the recording.
    void timerEvent(qlonglong time);
    // Plays the last recording (its samples, after the header), in place of
    // an earlier playback.
    void on_pushButton_3_clicked();

protected:
    using QDialog::timerEvent;
    void closeEvent(QCloseEvent* event) override;

private:
    bool openRawFile(const QString& path);
    void onRawFileStopped();
    void refuseWithoutDevice(const QString& rawPath);
    void stopPlayback();
    void showStartStatus();

    bool mRecording = false;
    CPushButton* mStartStopButton = nullptr;
    CPushButton* mDoneButton = nullptr;
    std::unique_ptr<CTimerTime> mElapsedTimer;
    QLabel* mTimeLabel = nullptr;
    QVBoxLayout* mLayout = nullptr;
    QString mBasePath;
    std::unique_ptr<RawRecordingFile> mRawFile;
    std::unique_ptr<AudioCaptureSource> mAudioInput;
    QAudioFormat mRecordedFormat;
    std::unique_ptr<QFile> mPlaybackFile;
    std::unique_ptr<AudioPlaybackSink> mPlaybackOutput;
    AudioCaptureFactory mCaptureFactory;
    AudioPlaybackFactory mPlaybackFactory;
    qint64 mDataLimit = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
