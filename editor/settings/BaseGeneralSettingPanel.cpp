/*
 * Makes the content column and appends each new group at its end.
 */
#include "editor/settings/BaseGeneralSettingPanel.h"

#include <QVBoxLayout>

#include "editor/settings/GeneralSettingPanelGroup.h"

namespace KYZUVideoEngine::Cutbench {

BaseGeneralSettingPanel::BaseGeneralSettingPanel(QWidget* parent, bool derivedPlacesContent)
    : QWidget(parent) {
    mContentLayout = new QVBoxLayout;
    mContentLayout->setContentsMargins(14, 14, 14, 14);
    // A widget takes only one layout, so a derived class that sets its own must get the column
    // unattached and place it itself.
    if (!derivedPlacesContent) setLayout(mContentLayout);
}

GeneralSettingPanelGroup* BaseGeneralSettingPanel::addGroup(const QString& title, QWidget* companion) {
    auto* group = new GeneralSettingPanelGroup(title, companion);
    mContentLayout->addLayout(group, 0);
    return group;
}

}  // namespace KYZUVideoEngine::Cutbench
