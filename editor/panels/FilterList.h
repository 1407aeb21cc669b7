#pragma once

#include <QStringList>

#include "editor/widgets/DragListView.h"

namespace KYZUVideoEngine::Cutbench {

class FilterListDelegate;

// A list of filter packages (kind 4); folders chosen through its "add" tile
// are appended at its end. GUI thread.
class FilterList : public DragListView {
    Q_OBJECT

public:
    explicit FilterList(QWidget* parent = nullptr);
    ~FilterList() override;

    // One row for the path, then a refresh of the view.
    void addFilter(const QString& path);
    // A row per path in order, then one more refresh.
    void addFilters(const QStringList& paths);

private:
    FilterListDelegate* mDelegate = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
