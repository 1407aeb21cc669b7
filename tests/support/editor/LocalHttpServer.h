#pragma once

#include <memory>
#include <mutex>
#include <set>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class QThread;

namespace kytest {

class HttpConnection;
class HttpServerWorker;

// An HTTP/1.1 server of the test's own on 127.0.0.1 (a free port), running
// on a thread of its own, so that the client under test and an outside
// program (curl) can both be served while the test waits. It answers HEAD,
// GET (with or without byte ranges) and POST for the resources it was given
// and records every request. Bodies are written as the connection drains,
// so a large generated resource never sits in memory.
class LocalHttpServer {
public:
    struct Resource {
        // The bytes served; ignored when generatedLength is set.
        QByteArray body;
        // When not negative: a resource of that many bytes made on the fly
        // (generatedBytes), never held whole.
        qint64 generatedLength = -1;
        // "Accept-Ranges: bytes", and honouring a Range header.
        bool acceptRanges = true;
        // False: a server that says it accepts ranges and answers every GET
        // with the whole resource all the same.
        bool honourRanges = true;
        // Content-Length on every answer; without it a body ends when the
        // server closes the connection.
        bool sendLength = true;
        // When not negative: the length HEAD claims, whatever the body is.
        qint64 headLength = -1;
        QByteArray contentType = "application/octet-stream";
        // Every request answers this status (with a short body) when it is
        // not 200.
        int status = 200;
        // Ranged GETs that start at one of these offsets answer 500.
        std::set<qint64> failRangeStarts;
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        // Header names in lower case.
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path (which starts with "/").
    QString url(const QString& path) const;
    // Serves the resource at the path (without query; a query is ignored).
    void serve(const QByteArray& path, const Resource& resource);
    QList<Request> requests() const;
    void clearRequests();

    // Byte i of a generated resource.
    static QByteArray generatedBytes(qint64 offset, qint64 length);

private:
    friend class HttpConnection;
    bool resourceAt(const QByteArray& path, Resource* resource) const;
    void record(const Request& request);

    mutable std::mutex mMutex;
    QMap<QByteArray, Resource> mResources;
    QList<Request> mRequests;
    quint16 mPort = 0;
    std::unique_ptr<QThread> mThread;
    HttpServerWorker* mWorker = nullptr;
};

}  // namespace kytest
