#pragma once

#include <QString>

namespace kytest {

// A piece of a test that must run in a process of its own (a fresh project
// model, a second reader of the settings): the editor test binary started
// again with --ky-child=<name>, in the same environment and the same
// configuration folder. The child runs the task after its application
// object exists and exits with its result, without running any test.
using ChildTaskFunction = int (*)();

class ChildTaskRegistrar {
public:
    ChildTaskRegistrar(const char* name, ChildTaskFunction task);
};

struct ChildResult {
    int status = -1;
    // What the child wrote to standard output.
    QString output;
};

// In the parent: runs the named task in a child and waits for it.
ChildResult runChildTask(const QString& name);

// In the test main: the task named by a --ky-child=<name> argument, or
// null when there is none.
ChildTaskFunction childTaskOf(int argc, char** argv);
// Whether this process is such a child.
bool isChildProcess();

}  // namespace kytest
