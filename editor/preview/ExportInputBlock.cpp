/*
 * Filters the events of the whole application and swallows user input bound for one window. The
 * filter is installed in the constructor and removed in the destructor, so the block ends with the
 * object. Other events pass, among them Close, which isUserInput does not list.
 */
#include "editor/preview/ExportInputBlock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace KYZUVideoEngine::Cutbench {
namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

ExportInputBlock::ExportInputBlock(QWidget* window) : mWindow(window) {
    if (mWindow) QCoreApplication::instance()->installEventFilter(this);
}

ExportInputBlock::~ExportInputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ExportInputBlock::isInBlockedWindow(QObject* target) const {
    // A dialog is its own window() even when its parent is the blocked one, so its widgets do not
    // match.
    if (auto* widget = qobject_cast<QWidget*>(target)) return widget->window() == mWindow;
    // The platform's input reaches the window's QWindow first.
    if (auto* window = qobject_cast<QWindow*>(target)) return window == mWindow->windowHandle();
    return false;
}

bool ExportInputBlock::eventFilter(QObject* target, QEvent* event) {
    // mWindow turns null once the window is destroyed: testing it first lets input through then
    // and guards the windowHandle call in isInBlockedWindow.
    return mWindow && isUserInput(event->type()) && isInBlockedWindow(target);
}

}  // namespace KYZUVideoEngine::Cutbench
