#pragma once

#include <mutex>

#include <QString>
#include <QStringList>

namespace kytest {

// The calls that the stand-ins of later editor classes received, in order,
// as "Class::method(arguments)" texts. Any thread may record; a test clears
// the list, acts, and reads it.
class StandInCalls {
public:
    static void record(const QString& call);
    static QStringList all();
    // The recorded calls that begin with the prefix, in order.
    static QStringList matching(const QString& prefix);
    static int count(const QString& call);
    static void clear();
};

}  // namespace kytest
