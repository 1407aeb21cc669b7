/*
 * Asks Qt's modal colour dialog for a colour; a cancelled dialog gives an invalid one.
 */
#include "editor/settings/SystemColorDialog.h"

#include <QColorDialog>

namespace KYZUVideoEngine::Cutbench {

QColor SystemColorDialog::chooseColor() {
    return QColorDialog::getColor(Qt::white, nullptr, QString(), QColorDialog::ColorDialogOptions());
}

}  // namespace KYZUVideoEngine::Cutbench
