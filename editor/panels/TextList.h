#pragma once

#include <QStringList>

#include "editor/widgets/DragListView.h"

namespace KYZUVideoEngine::Cutbench {

class TextListDelegate;

// The default text and the text bubble packages (kind 3); folders chosen
// through its "add" tile are appended at its end. GUI thread.
class TextList : public DragListView {
    Q_OBJECT

public:
    explicit TextList(QWidget* parent = nullptr);
    ~TextList() override;

    // One row for the path, then a refresh of the view.
    void addTextItem(const QString& path);
    // A row per path in order, then one more refresh.
    void addTextItems(const QStringList& paths);
    // The default text row: no path, no picture, five seconds.
    void addDefaultText();

private:
    TextListDelegate* mDelegate = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
