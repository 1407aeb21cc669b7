#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "Render/Edit/KYZUProgressInterpolatorType.h"

class QGridLayout;

namespace KYZUVideoEngine::Cutbench {

class CLabel;

// A grid of easing choices, four to a row: each tile an 80 by 80 picture
// over its caption. A click on a picture announces the tile's easing type
// (again on every click); the grid shows no chosen tile. Owned by its Qt
// parent; GUI thread only.
class KeyFrameListWidget : public QWidget {
    Q_OBJECT

public:
    explicit KeyFrameListWidget(QWidget* parent = nullptr);
    ~KeyFrameListWidget() override;

    void addItem(const QString& icon, const QString& caption, KYEdit::KYZUProgressInterpolatorType type);

    QGridLayout* gridLayout() const { return mGridLayout; }
    const QList<CLabel*>& pictures() const { return mPictures; }
    // The tile clicked last, -1 before any click.
    int clickedIndex() const { return mClickedIndex; }

signals:
    void signal_changedIndex(KYEdit::KYZUProgressInterpolatorType type);

private:
    QGridLayout* mGridLayout = nullptr;
    QList<CLabel*> mPictures;
    int mClickedIndex = -1;
};

}  // namespace KYZUVideoEngine::Cutbench
