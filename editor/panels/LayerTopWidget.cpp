/*
 * Builds a tab bar in one of two forms and passes its selector's choice on as signal_changedIndex.
 * Each constructor first calls initBar, which fixes the height and makes the row, then makes its
 * own selector and leaves the other pointer null. The selector enters the row only when there are
 * titles, and its signal is connected once the tabs exist.
 */
#include "editor/panels/LayerTopWidget.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QSize>

#include "editor/helper/TextMeasures.h"
#include "editor/helper/Theme.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CateSelectorWidget.h"
#include "editor/widgets/ImgButtonCateWidget.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The border-style values run top, right, bottom, left, so only a bottom line can show: one pixel
// wide here, zero in the other style.
const QString kChosenTextStyle =
    QStringLiteral("color:#FFFFFF;border-width:1px;border-style:none none solid none;border-color:#FFFFFF;");
const QString kOtherTextStyle =
    QStringLiteral("color:#888888;border-width:0px;border-style:none none solid none;border-color:#888888;");

CImgButton* makeIconTab(const QString& title, const QString& icon, const QString& activeIcon) {
    auto* tab = new CImgButton(0);
    tab->setCheckedLook(true);
    tab->setImageSize(QSize(20, 20));
    tab->setTextPixelSize(12);
    tab->setShadeEnabled(false);
    tab->addStatus(icon, title, QColor(255, 255, 255, 100));
    tab->addStatus(activeIcon, title, QColor(Qt::white));
    return tab;
}

int iconTabWidth(const QString& title, const QWidget& tab) {
    QFont font = tab.font();
    // Must stay equal to the text size set in makeIconTab, or the width would fit another text. A
    // title measuring 24 pixels gives a tab of 26.
    font.setPixelSize(12);
    return textWidth(title, font) + 2;
}

}  // namespace

LayerTopWidget::LayerTopWidget(const QStringList& titles, const QStringList& icons,
                               const QStringList& activeIcons) {
    initBar(40);
    // A child from the start, so that the selector belongs to the bar also
    // when no tab puts it into the row.
    mIconSelector = new ImgButtonCateWidget(Qt::Horizontal, QSize(45, 40), this);
    mIconSelector->setFrameVisible(false);
    mIconSelector->setContentsMargins(15, 0, 0, 0);
    mIconSelector->setSpacing(20);
    if (titles.isEmpty()) {
        // A child outside the row would still show with the bar, so it is hidden; the early return
        // also leaves the signal unconnected.
        mIconSelector->hide();
        return;
    }
    for (int i = 0; i < titles.size(); ++i) {
        // value(i) gives an empty string past the end, so icon lists shorter than titles are
        // accepted.
        CImgButton* tab = makeIconTab(titles[i], icons.value(i), activeIcons.value(i));
        const int width = iconTabWidth(titles[i], *tab);
        mIconSelector->addButton(tab);
        tab->setFixedWidth(width);
        mIconSelector->setCurrentCate(i, true);
    }
    // The loop leaves the last tab chosen, index 2 of three, so the choice is set back to 0, which
    // exists as titles is not empty here.
    mIconSelector->setCurrentCate(0, true);
    mLayout->addWidget(mIconSelector, 0);
    mIconSelector->setStyleSheet(QStringLiteral("background-color:%1").arg(panelColorName()));
    mIconSelector->addStretch();
    // Connected last: the choices made while building reach nobody.
    connect(mIconSelector, &ImgButtonCateWidget::currentCateChanged, this,
            &LayerTopWidget::signal_changedIndex);
}

LayerTopWidget::LayerTopWidget(const QStringList& titles) {
    initBar(25);
    mTextSelector = new CateSelectorWidget(Qt::Horizontal, QSize(40, 25), this);
    mTextSelector->setFrameVisible(false);
    mTextSelector->setContentsMargins(15, 0, 0, 0);
    mTextSelector->setSpacing(20);
    if (titles.isEmpty()) {
        mTextSelector->hide();
        return;
    }
    for (const QString& title : titles)
        mTextSelector->addTextButton(title, kChosenTextStyle, kOtherTextStyle);
    mLayout->addWidget(mTextSelector, 0);
    mTextSelector->setStyleSheet(QStringLiteral("background-color:%1").arg(panelColorName()));
    mTextSelector->addStretch();
    connect(mTextSelector, &CateSelectorWidget::currentCateChanged, this,
            &LayerTopWidget::signal_changedIndex);
}

void LayerTopWidget::initBar(int height) {
    setStyleSheet(QStringLiteral("background-color:%1").arg(backgroundColorName()));
    setFixedHeight(height);
    // Passing this installs the row as the bar's layout, so widgets added to it later become the
    // bar's children.
    mLayout = new QHBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
}

}  // namespace KYZUVideoEngine::Cutbench
