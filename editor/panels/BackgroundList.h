#pragma once

#include <QStringList>

#include "editor/widgets/DragListView.h"

namespace KYZUVideoEngine::Cutbench {

class BackgroundListDelegate;

// The background pictures: a "无" row (no picture), an "添加" row that
// imports pictures, then one row per imported picture; choosing a row
// hands its picture to the preview player. Rows are never dragged and
// never removed. Shares the import folder "asset/uploadFile" with the
// media library. GUI thread.
class BackgroundList : public DragListView {
    Q_OBJECT

public:
    explicit BackgroundList(QWidget* parent = nullptr);
    ~BackgroundList() override;

    void addBackground(const QString& imagePath, const QString& caption);
    // Uncaptioned rows in order, then one more refresh.
    void addBackgrounds(const QStringList& imagePaths);
    // The picture dialog; the folder of the first chosen file is kept.
    void importBackgroundFile();
    // Row 0 clears the player's picture, row 1 imports, others show theirs.
    void onItemSelected(QModelIndex& index);

private:
    BackgroundListDelegate* mDelegate = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
