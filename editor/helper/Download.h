#pragma once

#include <array>
#include <memory>

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include "editor/helper/DownloadPlan.h"

// Fetches one file over HTTP in sixteen parallel byte ranges and joins them:
// a HEAD request first; when the server states a length of more than 16
// bytes and accepts byte ranges, sixteen ranged GETs stream into part files
// of the temporary folder (<AppConfigLocation>/temporary, "<name>_<i>"),
// else one plain GET does (a one-part download with the same signals). The
// target is joined only when every part answered in full (206 for a range,
// 200 for the plain GET); then it lands in the folder of the setting
// "download/folder" (<AppDataLocation>/downloads by default, made on first
// use) and finishReceived follows. Any other end removes the part files,
// writes no target and ends with sinnals_errorReceived.
//
// The owner gives the URL, starts and stops, and reads the counters after
// the signals. Everything runs on the owner's thread, driven by its event
// loop; no lock.
class Download : public QObject {
    Q_OBJECT

public:
    static constexpr int kPartCount = 16;
    // The error code of a failure of the download's own files, or of an
    // answer that did not hold what was asked (a wrong status, missing or
    // extra bytes).
    static constexpr int kLocalError = -1;

    Download(const QString& url, QObject* parent);
    ~Download() override;

    // Ends a running download (its replies and part files go) and starts
    // afresh with the header request.
    void start();
    // Aborts every request of the running download.
    void stop();

    // A byte count as "1024b", "1.50Kb", "1024.00Kb", "1.00Gb": above 1 GiB,
    // 1 MiB and 1 KiB, with two decimals.
    static QString sizeText(quint64 bytes);

    // The bytes received so far, the resource's length (0 when unknown), the
    // speed in bytes a second since the parts started, the target's name
    // ("Loading..." until the header answer), the last error code (0 after
    // a start) and the path the target lands at.
    quint64 received() const { return mTotalReceived; }
    quint64 total() const { return mTotalSize; }
    double speed() const { return mSpeed; }
    QString fileName() const { return mFileName; }
    int errorCode() const { return mErrorCode; }
    QString targetPath() const;
    // Whether a run is under way: from start until its last reply ended
    // (an error signal can come before that, while other parts still run).
    bool isRunning() const { return mRunning; }
    // The folder downloads land in, from its setting.
    static QString saveFolder();

signals:
    void updateSpeed();
    void updateReceived();
    // Once per started part.
    void headerReceived();
    void sinnals_errorReceived();
    void abortDownload();
    void finishReceived();

public slots:
    void downloadFinished(QNetworkReply* reply);
    void receivedHeader();
    void errorReceived(QNetworkReply::NetworkError code);
    void downloadReadyRead();

private:
    void startParts();
    bool startPart(int index);
    void failRun(int code);
    void finishRun();
    bool partComplete(int index, QNetworkReply* reply) const;
    bool joinParts();
    // Lets every live reply go without hearing from it again.
    void dropReplies();
    void removePartFiles();
    QString partPath(int index) const;

    QString mTemporaryFolder;
    QNetworkReply* mHeaderReply = nullptr;
    QString mUrl;
    QVector<QNetworkReply*> mPartReplies;
    QNetworkAccessManager mManager;
    std::array<std::unique_ptr<QFile>, kPartCount> mPartFiles;
    std::array<quint64, kPartCount> mPartReceived{};
    QElapsedTimer mTimer;
    quint64 mFinishedCount = 0;
    quint64 mPartSize = 0;
    quint64 mTotalSize = 0;
    quint64 mTotalReceived = 0;
    double mSpeed = 0.0;
    QString mFileName;
    int mErrorCode = 0;

    // The run in progress: its plan, the replies still to finish (a reply of
    // an earlier run is not counted), which parts arrived whole, and whether
    // its failure was signalled already.
    KYZUVideoEngine::Cutbench::DownloadPlan mPlan;
    QSet<QNetworkReply*> mLiveReplies;
    std::array<bool, kPartCount> mPartComplete{};
    bool mRunning = false;
    bool mFailed = false;
    bool mErrorSignalled = false;
};
