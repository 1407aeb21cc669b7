/*
 * Serves canned or generated resources over HTTP from a separate thread. The worker listens there
 * and makes an HttpConnection for each client, which gathers bytes in mBuffer, parses one request,
 * records it and streams the answer in chunks before it takes the next. The test's thread and the
 * connections share only the resource map and the request list, both guarded by mMutex. The
 * constructor returns once the port is known, and the destructor waits for the thread to end.
 */
#include "tests/support/editor/LocalHttpServer.h"

#include <algorithm>

#include <QEventLoop>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace kytest {

namespace {

// Both the largest piece written at once and the queue length above which writeBody() holds back,
// so about two chunks are queued at most.
constexpr qint64 kChunk = 256 * 1024;

QByteArray reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// The first and last byte a "bytes=a-b" header asks of total bytes; false
// when it asks for none.
bool parseRange(const QByteArray& header, qint64 total, qint64* first, qint64* last) {
    // With a total of 1000, "bytes=200-" gives 200 to 999 and "bytes=900-5000" is cut to 900 to
    // 999. "bytes=1000-" fails because the first byte lies past the last. A suffix such as
    // "bytes=-500" fails for its empty start, and a list of ranges for its extra dashes; the
    // caller answers 416 to these.
    if (!header.startsWith("bytes=")) return false;
    const QList<QByteArray> ends = header.mid(6).split('-');
    if (ends.size() != 2) return false;
    bool ok = false;
    *first = ends[0].toLongLong(&ok);
    if (!ok) return false;
    *last = ends[1].isEmpty() ? total - 1 : ends[1].toLongLong(&ok);
    if (!ok) return false;
    *last = std::min(*last, total - 1);
    return *first >= 0 && *first <= *last;
}

}  // namespace

// One client connection: requests one after another (keep-alive), each
// answer's body written as the socket drains.
class HttpConnection : public QObject {
public:
    // The connection is a child of its socket, so the deleteLater() on disconnection removes both.
    HttpConnection(QTcpSocket* socket, LocalHttpServer* server)
        : QObject(socket), mSocket(socket), mServer(server) {
        connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
        connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::writeBody);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void readRequests() {
        mBuffer += mSocket->readAll();
        // Requests that arrive while an answer is going out stay in mBuffer until writeBody() has
        // finished and calls back here.
        while (!mWriting) {
            if (!mHaveHead && !readHead()) return;
            // The head is already cut from the buffer; mHaveHead keeps it from being parsed again
            // when the rest of the body arrives.
            if (mBuffer.size() < mBodyLength) return;
            mRequest.body = mBuffer.left(int(mBodyLength));
            mBuffer.remove(0, int(mBodyLength));
            mHaveHead = false;
            // Recorded before the answer is written, so a client that has its answer can already
            // find the request in requests().
            mServer->record(mRequest);
            answer(mRequest);
        }
    }

    bool readHead() {
        const int end = mBuffer.indexOf("\r\n\r\n");
        if (end < 0) return false;
        // Splitting at the line feed leaves a carriage return on each line, which the trimmed()
        // calls remove.
        const QList<QByteArray> lines = mBuffer.left(end).split('\n');
        mBuffer.remove(0, end + 4);
        mRequest = {};
        const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
        mRequest.method = words.value(0);
        mRequest.path = words.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                mRequest.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
        }
        // Without the header this is 0, and the request is complete as soon as its head is.
        mBodyLength = mRequest.headers.value("content-length").toLongLong();
        mHaveHead = true;
        return true;
    }

    void answer(const LocalHttpServer::Request& request) {
        LocalHttpServer::Resource resource;
        const QByteArray path = request.path.split('?').value(0);
        // The resource is copied out under the lock, so a later serve() on the same path does not
        // change an answer under way.
        if (!mServer->resourceAt(path, &resource)) return answerStatus(404);
        const qint64 total = resource.generatedLength >= 0 ? resource.generatedLength : resource.body.size();
        if (resource.status != 200) return answerStatus(resource.status);
        QByteArray head;
        if (resource.acceptRanges) head += "Accept-Ranges: bytes\r\n";
        head += "Content-Type: " + resource.contentType + "\r\n";
        if (request.method == "HEAD") {
            const qint64 claimed = resource.headLength >= 0 ? resource.headLength : total;
            if (resource.sendLength) head += "Content-Length: " + QByteArray::number(claimed) + "\r\n";
            return startAnswer(200, head, resource, 0, 0);
        }
        qint64 first = 0;
        // An empty resource gives last -1 and so length 0: the answer is a head alone.
        qint64 last = total - 1;
        int status = 200;
        const QByteArray range = request.headers.value("range");
        if (request.method == "GET" && resource.acceptRanges && resource.honourRanges && !range.isEmpty()) {
            if (!parseRange(range, total, &first, &last)) return answerStatus(416);
            // Looked up by the exact first byte: with 4096 in the set, "bytes=4096-" gets 500
            // while "bytes=4000-" is served.
            if (resource.failRangeStarts.count(first)) return answerStatus(500);
            status = 206;
            head += "Content-Range: bytes " + QByteArray::number(first) + "-" + QByteArray::number(last) +
                    "/" + QByteArray::number(total) + "\r\n";
        }
        const qint64 length = last - first + 1;
        if (resource.sendLength) {
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        } else {
            head += "Connection: close\r\n";
            // With no length sent, the client can tell the end of the body only by the connection
            // closing.
            mCloseAfter = true;
        }
        startAnswer(status, head, resource, first, length);
    }

    void answerStatus(int status) {
        LocalHttpServer::Resource none;
        none.body = reasonOf(status);
        startAnswer(status, "Content-Length: " + QByteArray::number(none.body.size()) + "\r\n", none, 0,
                    none.body.size());
    }

    void startAnswer(int status, const QByteArray& headers, const LocalHttpServer::Resource& resource,
                     qint64 offset, qint64 length) {
        mSocket->write("HTTP/1.1 " + QByteArray::number(status) + " " + reasonOf(status) + "\r\n" + headers +
                       "\r\n");
        mResource = resource;
        mOffset = offset;
        mEnd = offset + length;
        // Must be set before writeBody(), which returns at once without it.
        mWriting = true;
        writeBody();
    }

    void writeBody() {
        if (!mWriting) return;
        // Keep about one chunk queued: the body is made as it goes out.
        if (mSocket->bytesToWrite() > kChunk) return;
        if (mOffset < mEnd) {
            const qint64 length = std::min(kChunk, mEnd - mOffset);
            mSocket->write(mResource.generatedLength >= 0 ? LocalHttpServer::generatedBytes(mOffset, length)
                                                          : mResource.body.mid(int(mOffset), int(length)));
            mOffset += length;
            // The socket's bytesWritten signal brings control back here for the next chunk.
            return;
        }
        // The answer counts as finished only when the socket has drained, its head included.
        if (mSocket->bytesToWrite() > 0) return;
        mWriting = false;
        if (mCloseAfter) {
            mSocket->disconnectFromHost();
            return;
        }
        // A pipelined request may already lie in mBuffer with no further readyRead to announce it.
        // Queuing the call keeps a run of such requests from nesting ever deeper through answer()
        // and writeBody().
        QMetaObject::invokeMethod(
            this, [this] { readRequests(); }, Qt::QueuedConnection);
    }

    QTcpSocket* mSocket;
    LocalHttpServer* mServer;
    QByteArray mBuffer;
    bool mHaveHead = false;
    qint64 mBodyLength = 0;
    LocalHttpServer::Request mRequest;
    LocalHttpServer::Resource mResource;
    qint64 mOffset = 0;
    qint64 mEnd = 0;
    bool mWriting = false;
    bool mCloseAfter = false;
};

// Lives on the server's thread with its listening socket.
class HttpServerWorker : public QObject {
public:
    explicit HttpServerWorker(LocalHttpServer* server) : mServer(server) {}

    quint16 listen() {
        // Created here and not in the constructor, because listen() runs on the server's thread
        // and the socket must belong to it.
        mListener = new QTcpServer(this);
        connect(mListener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = mListener->nextPendingConnection())
                new HttpConnection(socket, mServer);
        });
        // Port 0 lets the system pick a free port.
        mListener->listen(QHostAddress::LocalHost, 0);
        return mListener->serverPort();
    }

private:
    LocalHttpServer* mServer;
    QTcpServer* mListener = nullptr;
};

LocalHttpServer::LocalHttpServer() : mThread(std::make_unique<QThread>()) {
    mWorker = new HttpServerWorker(this);
    mWorker->moveToThread(mThread.get());
    QObject::connect(mThread.get(), &QThread::finished, mWorker, &QObject::deleteLater);
    mThread->start();
    // Blocks until listen() has run on the other thread, so mPort is set before url() can be
    // called. The thread must already be running its event loop, or this would never return.
    QMetaObject::invokeMethod(
        mWorker, [this] { mPort = mWorker->listen(); }, Qt::BlockingQueuedConnection);
}

LocalHttpServer::~LocalHttpServer() {
    mThread->quit();
    // Connections use the server through a plain pointer, so the thread has to end before the
    // members go.
    mThread->wait();
}

QString LocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(mPort).arg(path);
}

void LocalHttpServer::serve(const QByteArray& path, const Resource& resource) {
    std::lock_guard<std::mutex> lock(mMutex);
    mResources[path] = resource;
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

void LocalHttpServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mMutex);
    mRequests.clear();
}

QByteArray LocalHttpServer::generatedBytes(qint64 offset, qint64 length) {
    QByteArray bytes(int(length), Qt::Uninitialized);
    // A byte depends only on its absolute offset, so a range equals the same slice of the whole:
    // offset 250, length 3 gives 250, 0, 1. As 251 does not divide the chunk size, a chunk put in
    // its neighbour's place shows up as wrong values.
    for (qint64 i = 0; i < length; ++i) bytes[int(i)] = char((offset + i) % 251);
    return bytes;
}

bool LocalHttpServer::resourceAt(const QByteArray& path, Resource* resource) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mResources.find(path);
    if (found == mResources.end()) return false;
    *resource = found.value();
    return true;
}

void LocalHttpServer::record(const Request& request) {
    std::lock_guard<std::mutex> lock(mMutex);
    mRequests << request;
}

}  // namespace kytest
