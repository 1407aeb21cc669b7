#pragma once

#include <QPixmap>
#include <QString>

#include "editor/settings/BaseGeneralSettingPanel.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

// A general setting panel under a dark title band (the theme background,
// white bold title 32 pixels high, an optional 22 by 22 icon left of it),
// whose content column may scroll. Without a title there is no band. GUI
// thread only; owned by its Qt parent.
class GeneralSettingPanel : public BaseGeneralSettingPanel {
    Q_OBJECT

public:
    // endStretch keeps the groups at the top of a panel that does not
    // scroll; a scrolling panel ignores it. An empty or unreadable icon path
    // shows no picture; an empty one also leaves the icon out of the band.
    GeneralSettingPanel(const QString& title, const QString& iconPath, bool endStretch, bool scrollable,
                        QWidget* parent = nullptr);

    // Changes the shown title; a panel without a title stays without.
    void setTitle(const QString& title);

    QScrollArea* scrollArea() const { return mScrollArea; }
    QLabel* titleLabel() const { return mTitleLabel; }
    QLabel* iconLabel() const { return mIconLabel; }
    QWidget* titleBand() const { return mTitleBand; }

private:
    void buildTitleBand(const QString& title, const QString& iconPath);

    QVBoxLayout* mOuterLayout = nullptr;
    QScrollArea* mScrollArea = nullptr;
    QLabel* mTitleLabel = nullptr;
    QLabel* mIconLabel = nullptr;
    QPixmap mIcon;
    QWidget* mTitleBand = nullptr;
    QHBoxLayout* mTitleBandLayout = nullptr;
    QLabel* mTrailingPicture = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
