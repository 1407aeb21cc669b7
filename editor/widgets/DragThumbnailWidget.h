#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

namespace KYZUVideoEngine::Cutbench {

// The drag picture of a package entry: a tile of its kind's colour, as wide
// as the clip would be (60 pixels for a transition) and 35 high, with the
// entry's name centred on it. Never shown: the drag start grabs it into a
// picture and deletes it.
class DragThumbnailWidget : public QWidget {
public:
    DragThumbnailWidget(int kind, int width, const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mFillColor;
    QColor mTextColor;
    QSize mTileSize;
    QString mText;
};

}  // namespace KYZUVideoEngine::Cutbench
