#include "editor/helper/UserNotice.h"

#include <QMessageBox>

namespace KYZUVideoEngine::Cutbench {

namespace {

UserNotice::Sink& sink() {
    static UserNotice::Sink instance;
    return instance;
}

}  // namespace

void UserNotice::warn(QWidget* parent, const QString& title, const QString& text) {
    if (sink()) {
        sink()(parent, title, text);
        return;
    }
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void UserNotice::setSink(Sink newSink) {
    sink() = std::move(newSink);
}

}  // namespace KYZUVideoEngine::Cutbench
