#pragma once

#include <QStringList>

#include "editor/widgets/DragListView.h"

namespace KYZUVideoEngine::Cutbench {

class AssetListDelegate;

// The media library's list of imported files (kind 1; audio files become
// kind 2). GUI thread.
class AssetList : public DragListView {
    Q_OBJECT

public:
    explicit AssetList(QWidget* parent = nullptr);
    ~AssetList() override;

    // One row for the path, then a refresh of the view.
    void addFile(const QString& path);
    // A row per path in order, then one more refresh.
    void addFiles(const QStringList& paths);
    int rowCount() const;
    // Scrolls the row to the top of the view as far as the list goes, so
    // that the rows from it on show.
    void showFromRow(int row);

private:
    AssetListDelegate* mDelegate = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
