/*
 * Fills a grid tile by tile; a tile's place, its position in mPictures and the index its click
 * records all follow from the order of the addItem calls. Each click handler captures its own
 * index and type, so nothing has to be looked up when the signal goes out.
 */
#include "editor/settings/KeyFrameListWidget.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "editor/widgets/CLabel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kColumns = 4;

}  // namespace

KeyFrameListWidget::KeyFrameListWidget(QWidget* parent) : QWidget(parent) {
    mGridLayout = new QGridLayout(this);
    mGridLayout->setSpacing(15);
}

KeyFrameListWidget::~KeyFrameListWidget() = default;

void KeyFrameListWidget::addItem(const QString& icon, const QString& caption,
                                 KYEdit::KYZUProgressInterpolatorType type) {
    auto* cell = new QVBoxLayout;
    auto* text = new QLabel(caption);
    text->setAlignment(Qt::AlignCenter);
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);
    auto* picture = new CLabel;
    picture->setFixedSize(80, 80);
    picture->setCursor(Qt::PointingHandCursor);
    // The paths carry no suffix: the image reader tries the ones it knows.
    picture->setPixmap(QPixmap(icon));
    picture->setScaledContents(true);
    picture->setStyleSheet(QStringLiteral("background-color:rgb(15,15,15)"));
    mPictures.append(picture);
    const int index = mPictures.size() - 1;
    connect(picture, &CLabel::clicked, this, [this, index, type] {
        // Stored before the signal, so a slot that asks clickedIndex() gets the new tile.
        mClickedIndex = index;
        emit signal_changedIndex(type);
    });
    cell->addWidget(picture, 0);
    cell->addWidget(text, 0);
    cell->addStretch();
    // Fills row by row: index 5 goes to row 5 / 4 = 1, column 5 % 4 = 1.
    mGridLayout->addLayout(cell, index / kColumns, index % kColumns);
}

}  // namespace KYZUVideoEngine::Cutbench
