/*
 * Stacks an optional title band above a content column that sits either directly in the outer
 * layout or inside a scroll area. The constructor settles the shape once, and pointers to parts
 * that were not built stay null, which is how the later steps and setTitle know what exists.
 */
#include "editor/settings/GeneralSettingPanel.h"

#include <QBrush>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

#include "editor/helper/Theme.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

QPalette titleBandPalette(const QPalette& base) {
    QPalette palette = base;
    palette.setBrush(QPalette::Window, QBrush(backgroundColor(), Qt::SolidPattern));
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
}

}  // namespace

GeneralSettingPanel::GeneralSettingPanel(const QString& title, const QString& iconPath, bool endStretch,
                                         bool scrollable, QWidget* parent)
    : BaseGeneralSettingPanel(parent, true), mIcon(iconPath) {
    if (scrollable) {
        mScrollArea = new QScrollArea(this);
        mScrollArea->setBackgroundRole(QPalette::Window);
        mScrollArea->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        mScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mScrollArea->setWidgetResizable(true);
        // A scroll area takes a widget, not a layout, so the content column gets a widget of its
        // own, which setWidget then owns.
        auto* content = new QWidget;
        content->setLayout(mContentLayout);
        mScrollArea->setWidget(content);
    }
    // Must exist before buildTitleBand runs, because that appends the band to it; adding the
    // content afterwards puts it below the band.
    mOuterLayout = new QVBoxLayout;
    mOuterLayout->setContentsMargins(6, 6, 6, 6);
    if (!title.isEmpty()) buildTitleBand(title, iconPath);
    if (mScrollArea) {
        mOuterLayout->addWidget(mScrollArea, 1);
    } else {
        // A content column with a stretch factor would take all the spare
        // height away from the end stretch, and its groups would spread.
        mOuterLayout->addLayout(mContentLayout, endStretch ? 0 : 1);
        if (endStretch) mOuterLayout->addStretch();
    }
    setLayout(mOuterLayout);
}

void GeneralSettingPanel::buildTitleBand(const QString& title, const QString& iconPath) {
    const QPalette palette = titleBandPalette(this->palette());
    mTitleLabel = new QLabel(title);
    QFont bold = mTitleLabel->font();
    bold.setBold(true);
    mTitleLabel->setFont(bold);
    mTitleLabel->setFixedHeight(32);
    mTitleLabel->setPalette(palette);
    // Without auto fill the label would not paint the palette's window brush.
    mTitleLabel->setAutoFillBackground(true);
    mTrailingPicture = new QLabel;
    mTrailingPicture->setScaledContents(true);
    mTitleBand = new QWidget;
    mTitleBand->setPalette(palette);
    mTitleBand->setAutoFillBackground(true);

    mTitleBandLayout = new QHBoxLayout;
    mTitleBandLayout->setContentsMargins(0, 0, 0, 0);
    mTitleBandLayout->addSpacing(10);
    if (!iconPath.isEmpty()) {
        mIconLabel = new QLabel;
        mIconLabel->setFixedSize(22, 22);
        // An unreadable picture leaves the label empty but still 22 by 22, so the title does not
        // shift. The aspect ratio is kept: a 44 by 22 picture is shown as 22 by 11.
        if (!mIcon.isNull())
            mIconLabel->setPixmap(mIcon.scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        mTitleBandLayout->addWidget(mIconLabel);
    }
    mTitleBandLayout->addWidget(mTitleLabel);
    mTitleBandLayout->addWidget(mTrailingPicture);
    mTitleBandLayout->addStretch();
    mTitleBand->setLayout(mTitleBandLayout);
    mOuterLayout->addWidget(mTitleBand, 0, Qt::AlignTop);
}

void GeneralSettingPanel::setTitle(const QString& title) {
    // An empty title blanks the text but leaves the band standing, since only the constructor
    // decides whether there is one.
    if (mTitleLabel) mTitleLabel->setText(title);
}

}  // namespace KYZUVideoEngine::Cutbench
