#pragma once

#include <QStringList>

#include "editor/widgets/CComboBox.h"

class QListWidget;

namespace KYZUVideoEngine::Cutbench {

// The font chooser of the text panel: a CComboBox whose popup is a list
// widget showing each family in its own font. Its popup is no CListView,
// so signal_showEvent and signal_closeEvent do not come. Owned by its Qt
// parent.
class CFontComboBox : public CComboBox {
    Q_OBJECT

public:
    explicit CFontComboBox(QWidget* parent = nullptr);

    // An entry named after the family, drawn in it, with the "T" icon.
    void addFamily(const QString& family);
    void addFamilies(const QStringList& families);

private:
    QListWidget* mFamilies = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
