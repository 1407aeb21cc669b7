/*
 * Runs a download as a chain of reply signals: the header answer gives the plan, each part streams
 * into its own file, and the last reply to end triggers the join or the clean-up. The set of live
 * replies decides when a run is over and keeps replies of a dropped run from counting. Failures
 * are gathered in flags and normally settled in finishRun, while a part that cannot be started
 * ends the run at once through failRun.
 */
#include "editor/helper/Download.h"

#include <algorithm>
#include <cstdio>

#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "editor/helper/FileUtilities.h"
#include "editor/helper/Settings.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Parts are copied into the target in pieces of this size, so that a join
// holds no more than that in memory whatever the file's size.
constexpr qint64 kCopyPiece = 1024 * 1024;

void reportOpenFailure(const QString& path, const QString& reason) {
    std::fprintf(stderr, "Could not open %s for writing: %s\n", qPrintable(path), qPrintable(reason));
}

// Every missing level is made: on a first run not even the configuration
// folder's parent exists.
QString makeTemporaryFolder() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/temporary");
    // An empty result marks the failure; startParts checks for it before a part file is opened.
    return makePath(folder, false) ? folder : QString();
}

}  // namespace

Download::Download(const QString& url, QObject* parent)
    : QObject(parent),
      mTemporaryFolder(makeTemporaryFolder()),
      mUrl(url),
      mFileName(QStringLiteral("Loading...")) {
    connect(&mManager, &QNetworkAccessManager::finished, this, &Download::downloadFinished);
}

Download::~Download() {
    // A run that has ended has already removed its part files, so only a running one needs
    // clearing.
    if (mRunning) {
        dropReplies();
        removePartFiles();
    }
}

QString Download::saveFolder() {
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/downloads");
    return Settings::string(QStringLiteral("download/folder"), fallback);
}

QString Download::targetPath() const {
    return saveFolder() + QStringLiteral("/") + mFileName;
}

QString Download::sizeText(quint64 bytes) {
    const auto text = [](double value, const char* unit) {
        return QString::number(value, 'f', 2) + QLatin1String(unit);
    };
    if (bytes > 1073741824ull) return text(double(bytes) / 1073741824.0, "Gb");
    if (bytes > 1048576ull) return text(double(bytes) / 1048576.0, "Mb");
    if (bytes > 1024ull) return text(double(bytes) / 1024.0, "Kb");
    return QString::number(bytes) + QLatin1String("b");
}

void Download::start() {
    if (mRunning) {
        dropReplies();
        removePartFiles();
    }
    mFinishedCount = 0;
    mPartSize = 0;
    mTotalSize = 0;
    mTotalReceived = 0;
    mSpeed = 0.0;
    mFileName = QStringLiteral("Loading...");
    mPartReplies.clear();
    mErrorCode = 0;
    mPartReceived.fill(0);
    mPartComplete.fill(false);
    mPlan = {};
    mRunning = true;
    mFailed = false;
    mErrorSignalled = false;

    mHeaderReply = mManager.head(QNetworkRequest(QUrl(mUrl, QUrl::TolerantMode)));
    mLiveReplies.insert(mHeaderReply);
    connect(mHeaderReply, &QNetworkReply::finished, this, &Download::receivedHeader);
    connect(mHeaderReply, &QNetworkReply::errorOccurred, this, &Download::errorReceived);
    connect(this, &Download::abortDownload, mHeaderReply, &QNetworkReply::abort);
}

void Download::stop() {
    // Nothing is reset here: the aborted replies still finish, and their errors take the run
    // through the usual failure path.
    emit abortDownload();
}

void Download::receivedHeader() {
    QNetworkReply* header = mHeaderReply;
    // Ignores a call that does not come from the current run's header reply.
    if (!header || sender() != header) return;
    mHeaderReply = nullptr;
    mLiveReplies.remove(header);
    header->deleteLater();
    if (header->error() != QNetworkReply::NoError) {
        // finishRun turns this flag into failRun; a network code already stored by errorReceived
        // is kept there.
        mFailed = true;
        finishRun();
        return;
    }
    mPlan = planDownload(header->rawHeader("Content-Length"), header->rawHeader("Accept-Ranges"));
    mTotalSize = mPlan.totalSize;
    mPartSize = mPlan.partSize;
    // Must precede startParts, because the part file names are built from it.
    mFileName = downloadFileName(mUrl);
    startParts();
}

void Download::startParts() {
    if (mTemporaryFolder.isEmpty()) {
        reportOpenFailure(partPath(0), QStringLiteral("no temporary folder"));
        failRun(kLocalError);
        return;
    }
    for (int i = 0; i < mPlan.parts.size(); ++i) {
        // One part that cannot start fails the run, and failRun also drops the parts already
        // requested.
        if (!startPart(i)) {
            failRun(kLocalError);
            return;
        }
    }
}

bool Download::startPart(int index) {
    const DownloadPart part = mPlan.parts[index];
    QNetworkRequest request(QUrl(mUrl, QUrl::TolerantMode));
    if (part.ranged()) {
        // Both ends of an HTTP range are included, so bytes=0-99 asks for 100 bytes.
        request.setRawHeader("Range",
                             "bytes=" + QByteArray::number(part.first) + "-" + QByteArray::number(part.last));
    }
    auto file = std::make_unique<QFile>(partPath(index));
    // Opened for reading too, since joinParts reads the part back through this same handle;
    // Truncate clears leftovers of an earlier run.
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        reportOpenFailure(file->fileName(), file->errorString());
        return false;
    }
    mPartFiles[size_t(index)] = std::move(file);
    QNetworkReply* reply = mManager.get(request);
    connect(this, &Download::abortDownload, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::readyRead, this, &Download::downloadReadyRead);
    connect(reply, &QNetworkReply::errorOccurred, this, &Download::errorReceived);
    // Parts start in ascending order, so a reply's position here equals its index in the plan, the
    // files and the counters.
    mPartReplies.append(reply);
    mLiveReplies.insert(reply);
    // Restarted for each part, so the speed is measured from the last request made.
    mTimer.restart();
    emit headerReceived();
    return true;
}

// Drains each reply still in the list, whichever of them signalled, and appends its bytes to the
// file of the same index.
void Download::downloadReadyRead() {
    quint64 total = 0;
    for (int i = 0; i < mPartReplies.size(); ++i) {
        QNetworkReply* reply = mPartReplies[i];
        if (!reply) continue;
        const QByteArray bytes = reply->readAll();
        QFile* file = mPartFiles[size_t(i)].get();
        // A short write only sets the flag; the run is settled when its last reply ends.
        if (!bytes.isEmpty() && (!file || file->write(bytes) != bytes.size())) mFailed = true;
        mPartReceived[size_t(i)] += quint64(bytes.size());
        // A server that ignores the range would send the whole file for
        // every part.
        const DownloadPart part = mPlan.parts[i];
        const bool tooMuch = (part.ranged() && mPartReceived[size_t(i)] > quint64(part.length())) ||
                             (!part.ranged() && mTotalSize > 0 && mPartReceived[size_t(i)] > mTotalSize);
        // Aborting makes replies finish, which can re-enter this method; setting mFailed first
        // keeps the abort from being emitted again. The return follows because the nested calls
        // may already have ended the run.
        if (tooMuch && !mFailed) {
            mFailed = true;
            emit abortDownload();
            return;
        }
        total += mPartReceived[size_t(i)];
    }
    mTotalReceived = total;
    // At least 1 ms is assumed, which avoids dividing by zero: 5000 bytes after 250 ms give 20000
    // bytes a second.
    mSpeed = double(total) * 1000.0 / double(std::max<qint64>(1, mTimer.elapsed()));
    if (total == 0) return;
    emit updateSpeed();
    emit updateReceived();
}

void Download::downloadFinished(QNetworkReply* reply) {
    ++mFinishedCount;
    // The header reply ends in receivedHeader, which its own finished()
    // reaches after this.
    if (reply == mHeaderReply) return;
    // A reply no longer in the set was let go by dropReplies, so it is released without touching
    // the present run.
    if (!mLiveReplies.remove(reply)) {
        reply->deleteLater();
        return;
    }
    const int index = mPartReplies.indexOf(reply);
    if (index >= 0) {
        // Collects the last buffered bytes before the length is checked; it must come before the
        // entry is nulled, as the loop skips null replies.
        downloadReadyRead();
        mPartComplete[size_t(index)] = partComplete(index, reply);
        mPartReplies[index] = nullptr;
    }
    reply->deleteLater();
    if (mLiveReplies.isEmpty()) finishRun();
}

// A 200 answer to a ranged request carries the whole file, so only 206 counts there. For the plain
// request a total of 0 means the length is unknown, and the status alone decides.
bool Download::partComplete(int index, QNetworkReply* reply) const {
    if (reply->error() != QNetworkReply::NoError) return false;
    const DownloadPart part = mPlan.parts[index];
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (part.ranged()) return status == 206 && mPartReceived[size_t(index)] == quint64(part.length());
    return status == 200 && (mTotalSize == 0 || mPartReceived[size_t(index)] == mTotalSize);
}

void Download::errorReceived(QNetworkReply::NetworkError code) {
    qWarning() << "Download is Error:" << code;
    mErrorCode = code;
    // Tells failRun that the owner has been notified, so one failed run does not signal again with
    // kLocalError.
    mErrorSignalled = true;
    emit sinnals_errorReceived();
}

// Replies are dropped before the files are deleted, so no late data reaches a removed file. The
// signal comes last, when mRunning is already false, so a receiver that calls start begins from a
// cleared state.
void Download::failRun(int code) {
    mFailed = true;
    dropReplies();
    mRunning = false;
    removePartFiles();
    if (!mErrorSignalled) {
        mErrorCode = code;
        mErrorSignalled = true;
        emit sinnals_errorReceived();
    }
}

void Download::finishRun() {
    // The check for an empty plan matters because the loop below would otherwise pass with no
    // parts, as after a failed header request.
    bool whole = !mFailed && !mPlan.parts.isEmpty();
    for (int i = 0; i < mPlan.parts.size(); ++i) whole = whole && mPartComplete[size_t(i)];
    if (!whole || !joinParts()) {
        failRun(kLocalError);
        return;
    }
    mRunning = false;
    mFinishedCount = 0;
    mPartSize = 0;
    mPartReplies.clear();
    mPartReceived.fill(0);
    // Emitted after the reset; mTotalSize, mTotalReceived and mFileName keep their values for the
    // receiver.
    emit finishReceived();
}

// Appends the parts in index order, which is their order in the file. A false return before the
// commit discards the unfinished target and leaves an existing file of that name as it was;
// failRun then removes the parts.
bool Download::joinParts() {
    const QString folder = saveFolder();
    if (!makePath(folder, false)) {
        reportOpenFailure(targetPath(), QStringLiteral("the folder cannot be made"));
        return false;
    }
    // The target appears only once it is whole.
    QSaveFile target(targetPath());
    if (!target.open(QIODevice::WriteOnly)) {
        reportOpenFailure(target.fileName(), target.errorString());
        return false;
    }
    for (int i = 0; i < mPlan.parts.size(); ++i) {
        QFile* part = mPartFiles[size_t(i)].get();
        // Writing left the position at the end of the part, so reading must go back to the start.
        if (!part || !part->seek(0)) return false;
        while (!part->atEnd()) {
            const QByteArray piece = part->read(kCopyPiece);
            // An empty piece before the end means a read error; stopping here also prevents an
            // endless loop.
            if (piece.isEmpty() || target.write(piece) != piece.size()) return false;
        }
    }
    if (!target.commit()) return false;
    removePartFiles();
    return true;
}

void Download::dropReplies() {
    // The set is copied and cleared first because abort makes the manager report the reply as
    // finished. downloadFinished then finds it is not live and cannot end the run from inside this
    // loop.
    const QSet<QNetworkReply*> replies = mLiveReplies;
    mLiveReplies.clear();
    mHeaderReply = nullptr;
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        disconnect(this, nullptr, reply, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    mPartReplies.fill(nullptr);
}

// Emptied entries are skipped, so calling this again after a join or failure is harmless.
void Download::removePartFiles() {
    for (std::unique_ptr<QFile>& file : mPartFiles) {
        if (!file) continue;
        file->close();
        file->remove();
        file.reset();
    }
}

QString Download::partPath(int index) const {
    return mTemporaryFolder + QStringLiteral("/") + mFileName + QStringLiteral("_") + QString::number(index);
}
