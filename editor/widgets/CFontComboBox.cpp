/*
 * Swaps the popup set up by the base constructor for a list widget, whose items can each carry a
 * font and an icon.
 */
#include "editor/widgets/CFontComboBox.h"

#include <QIcon>
#include <QListWidget>

namespace KYZUVideoEngine::Cutbench {

CFontComboBox::CFontComboBox(QWidget* parent) : CComboBox(parent) {
    mFamilies = new QListWidget(this);
    // Must come before setView: a list widget owns its model, and the combo box has to use that
    // same model for the view to be accepted.
    setModel(mFamilies->model());
    setView(mFamilies);
    mFamilies->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
    setMaxVisibleItems(5);
}

void CFontComboBox::addFamily(const QString& family) {
    auto* item = new QListWidgetItem(family);
    QFont font = item->font();
    font.setFamily(family);
    item->setFont(font);
    item->setIcon(QIcon(QStringLiteral(":/icons/T.png")));
    // The list takes ownership of the item. Names are not compared, so adding a family twice gives
    // two rows.
    mFamilies->addItem(item);
}

void CFontComboBox::addFamilies(const QStringList& families) {
    for (const QString& family : families) addFamily(family);
}

}  // namespace KYZUVideoEngine::Cutbench
