/*
 * Runs a registered function in a second process of the same executable. Registrars fill a map by
 * name, the parent starts itself again with the name as an argument and a marker in the
 * environment, and the child looks the name up in its own map.
 */
#include "tests/support/editor/ChildTask.h"

#include <map>
#include <string>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace kytest {

namespace {

const char* const kChildArgument = "--ky-child=";
const char* const kChildVariable = "KY_EDITOR_TEST_CHILD";

std::map<std::string, ChildTaskFunction>& tasks() {
    // Created on first use, so registrars that are static objects in other source files can run in
    // whatever order.
    static std::map<std::string, ChildTaskFunction> registered;
    return registered;
}

}  // namespace

ChildTaskRegistrar::ChildTaskRegistrar(const char* name, ChildTaskFunction task) {
    tasks()[name] = task;
}

ChildResult runChildTask(const QString& name) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(kChildArgument) + name});
    ChildResult result;
    // After two minutes the result keeps status -1 and no output, and QProcess kills the child
    // when it is destroyed.
    if (!child.waitForFinished(120000)) return result;
    result.output = QString::fromUtf8(child.readAllStandardOutput());
    result.status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return result;
}

ChildTaskFunction childTaskOf(int argc, char** argv) {
    const std::string prefix = kChildArgument;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(prefix, 0) != 0) continue;
        // An unregistered name gives null, just as a missing argument does.
        const auto found = tasks().find(argument.substr(prefix.size()));
        return found == tasks().end() ? nullptr : found->second;
    }
    return nullptr;
}

bool isChildProcess() {
    return qEnvironmentVariableIsSet(kChildVariable);
}

}  // namespace kytest
