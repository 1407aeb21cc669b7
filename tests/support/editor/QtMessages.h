#pragma once

#include <mutex>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kytest {

// Collects the lines of Qt's message logger (qDebug to qCritical) while it
// lives, instead of writing them to standard error; any thread may log.
class QtMessages {
public:
    QtMessages();
    ~QtMessages();
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    // The lines of one type (QtWarningMsg, QtCriticalMsg, ...).
    QStringList lines(QtMsgType type) const;
    int count(QtMsgType type) const { return lines(type).size(); }
    // Every line, whatever its type.
    QStringList all() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable std::mutex mMutex;
    QList<QPair<QtMsgType, QString>> mLines;
    QtMessageHandler mPrevious = nullptr;
};

}  // namespace kytest
