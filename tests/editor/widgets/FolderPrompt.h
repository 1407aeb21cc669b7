#pragma once

#include <QStringList>

#include "editor/widgets/DragListView.h"

namespace kytest {

// Answers the lists' folder dialog with the folder given (none: the user
// cancels), counting the questions and keeping the last title; the dialog
// comes back when the object goes.
class FolderPrompt {
public:
    FolderPrompt() {
        KYZUVideoEngine::Cutbench::DragListView::setFolderPrompt([this](const QString& title) {
            ++asked;
            lastTitle = title;
            return answer;
        });
    }
    ~FolderPrompt() { KYZUVideoEngine::Cutbench::DragListView::setFolderPrompt({}); }
    FolderPrompt(const FolderPrompt&) = delete;
    FolderPrompt& operator=(const FolderPrompt&) = delete;

    QStringList answer;
    int asked = 0;
    QString lastTitle;
};

}  // namespace kytest
