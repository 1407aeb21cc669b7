#pragma once

#include <QStringList>

#include "editor/widgets/DragListView.h"

namespace KYZUVideoEngine::Cutbench {

class StickerListDelegate;

// A list of sticker packages (kind 7); folders chosen through its "add"
// tile are appended at its end. GUI thread.
class StickerList : public DragListView {
    Q_OBJECT

public:
    explicit StickerList(QWidget* parent = nullptr);
    ~StickerList() override;

    // One row for the path, then a refresh of the view.
    void addSticker(const QString& path);
    // A row per path in order, then one more refresh.
    void addStickers(const QStringList& paths);

private:
    StickerListDelegate* mDelegate = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
