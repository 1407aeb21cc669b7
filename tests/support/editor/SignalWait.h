#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace kytest {

// Runs the event loop until the object emits one of the two signals or the
// time runs out; true when a signal came. For tests of code driven by
// network replies and queued calls.
template <typename Object, typename FirstSignal, typename SecondSignal>
bool waitForEither(Object* object, FirstSignal first, SecondSignal second, int milliseconds = 30000) {
    QEventLoop loop;
    bool arrived = false;
    const auto stop = [&] {
        arrived = true;
        loop.quit();
    };
    const QMetaObject::Connection a = QObject::connect(object, first, &loop, stop, Qt::QueuedConnection);
    const QMetaObject::Connection b = QObject::connect(object, second, &loop, stop, Qt::QueuedConnection);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(a);
    QObject::disconnect(b);
    return arrived;
}

// Runs the event loop until done() holds or the time runs out.
template <typename Condition>
bool waitUntil(Condition done, int milliseconds = 30000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    if (!done()) loop.exec();
    return done();
}

}  // namespace kytest
