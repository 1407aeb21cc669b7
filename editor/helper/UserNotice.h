#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace KYZUVideoEngine::Cutbench {

// Tells the user of something that did not happen as asked (files refused
// at an import, a project that kept its size): a warning box with one OK
// button, modal over its parent. Tests take the box's place. GUI thread.
class UserNotice {
public:
    using Sink = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

    // The box, or the test's sink when one is set.
    static void warn(QWidget* parent, const QString& title, const QString& text);
    // An empty function restores the box.
    static void setSink(Sink sink);
};

}  // namespace KYZUVideoEngine::Cutbench
