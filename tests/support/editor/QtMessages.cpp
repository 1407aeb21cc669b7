/*
 * Replaces Qt's process-wide message handler while a capture lives and puts the former one back
 * afterwards. The handler is a plain function without an object, so it finds the capture through
 * one atomic pointer, which holds a single capture at a time.
 */
#include "tests/support/editor/QtMessages.h"

#include <atomic>

namespace kytest {

namespace {

std::atomic<QtMessages*> gCapture{nullptr};

}  // namespace

QtMessages::QtMessages() {
    // Set before the handler goes in, so that the first message already finds its capture; the
    // destructor undoes the two in the opposite order.
    gCapture.store(this);
    mPrevious = qInstallMessageHandler(&QtMessages::handle);
}

QtMessages::~QtMessages() {
    qInstallMessageHandler(mPrevious);
    gCapture.store(nullptr);
}

void QtMessages::handle(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
    QtMessages* capture = gCapture.load();
    if (!capture) return;
    std::lock_guard<std::mutex> lock(capture->mMutex);
    capture->mLines.append({type, message});
}

QStringList QtMessages::lines(QtMsgType type) const {
    std::lock_guard<std::mutex> lock(mMutex);
    QStringList found;
    for (const auto& line : mLines) {
        if (line.first == type) found << line.second;
    }
    return found;
}

QStringList QtMessages::all() const {
    std::lock_guard<std::mutex> lock(mMutex);
    QStringList found;
    for (const auto& line : mLines) found << line.second;
    return found;
}

}  // namespace kytest
