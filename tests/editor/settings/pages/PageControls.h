#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QStringList>
#include <QTest>

#include "editor/helper/FontDataCache.h"
#include "editor/settings/ColorDialog.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/CInputTextEdit.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CateSelectorWidget.h"
#include "editor/widgets/DragListView.h"
#include "editor/widgets/ListWidget.h"
#include "editor/widgets/ListWidgetItem.h"
#include "tests/support/TempDir.h"

namespace kytest {

// Answers every colour row with one colour (an invalid one: a cancel).
class AnsweringColorDialog : public KYZUVideoEngine::Cutbench::ColorDialog {
public:
    explicit AnsweringColorDialog(QColor answer) : mAnswer(answer) {}
    QColor chooseColor() override {
        ++asked;
        return mAnswer;
    }
    int asked = 0;

private:
    QColor mAnswer;
};

// The font table of a text page: "仿宋" installed with its file (a copy of
// DejaVu Sans named as the table names it) in a folder of the test's own,
// "黑体" installed without one.
class PageFonts {
public:
    PageFonts() {
        mFile = QString::fromStdString(mDir.path().string()) + "/simfang.ttf";
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), mFile);
        mTable = std::make_unique<KYZUVideoEngine::Cutbench::FontDataCache>(
            QStringList{QString::fromUtf8("仿宋"), QString::fromUtf8("黑体")},
            QStringList{QString::fromStdString(mDir.path().string())});
    }
    const KYZUVideoEngine::Cutbench::FontDataCache* table() const { return mTable.get(); }
    QString file() const { return mFile; }

private:
    TempDir mDir;
    QString mFile;
    std::unique_ptr<KYZUVideoEngine::Cutbench::FontDataCache> mTable;
};

// The page's sliders, not the scroll bars of its scroll area.
inline QList<QSlider*> slidersOf(QWidget& page) {
    return page.findChildren<QSlider*>();
}

// Every value a page's controls show, as text, in widget-tree order.
inline QString controlsState(QWidget& page) {
    using namespace KYZUVideoEngine::Cutbench;
    QStringList out;
    for (QSlider* slider : slidersOf(page)) out << QStringLiteral("slider %1").arg(slider->value());
    for (QLabel* label : page.findChildren<QLabel*>()) out << "label " + label->text();
    for (QDoubleSpinBox* box : page.findChildren<QDoubleSpinBox*>()) {
        out << QStringLiteral("box %1").arg(box->value());
    }
    for (QCheckBox* box : page.findChildren<QCheckBox*>())
        out << QStringLiteral("check %1").arg(box->checkState());
    for (QComboBox* box : page.findChildren<QComboBox*>()) out << "combo " + box->currentText();
    for (CInputTextEdit* edit : page.findChildren<CInputTextEdit*>()) out << "text " + edit->toPlainText();
    for (CateSelectorWidget* selector : page.findChildren<CateSelectorWidget*>()) {
        out << QStringLiteral("selector %1").arg(selector->currentCate());
    }
    for (CPushButton* button : page.findChildren<CPushButton*>()) {
        out << "button " + button->palette().color(QPalette::Button).name(QColor::HexArgb);
    }
    return out.join(QLatin1Char('\n'));
}

// The tile widget of a tile list's row.
inline KYZUVideoEngine::Cutbench::ListWidgetItem* tileOf(KYZUVideoEngine::Cutbench::ListWidget& list,
                                                         int row) {
    return qobject_cast<KYZUVideoEngine::Cutbench::ListWidgetItem*>(list.itemWidget(list.item(row)));
}
inline bool isAddTile(KYZUVideoEngine::Cutbench::ListWidget& list, int row) {
    return tileOf(list, row)->picturePath().endsWith(QStringLiteral("/add.png"));
}
// A click on a tile as the list's view reports it, also on a list its
// stack hides.
inline void clickTile(KYZUVideoEngine::Cutbench::ListWidget& list, int row) {
    emit list.itemClicked(list.item(row));
}

// A release of the left button over a drag list's row, as its view reports
// it.
inline void clickRow(KYZUVideoEngine::Cutbench::DragListView& list, int row) {
    QModelIndex index = list.model()->index(row, 0);
    emit list.signal_selectedItem(index);
}
inline bool isAddRow(KYZUVideoEngine::Cutbench::DragListView& list, int row) {
    return list.itemData(list.model()->index(row, 0)).fileName == QString::fromUtf8("添加素材");
}

// What a user may do to each control once: a step of every slider and spin
// box, a click on every button and check box, the next entry of every
// combo box, a click on every tile and row but the add tiles, a typed letter
// committed with Enter.
inline void changeEveryControl(QWidget& page) {
    for (QSlider* slider : slidersOf(page)) {
        QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    }
    for (QDoubleSpinBox* box : page.findChildren<QDoubleSpinBox*>()) QTest::keyClick(box, Qt::Key_Up);
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    for (QComboBox* box : page.findChildren<QComboBox*>()) QTest::keyClick(box, Qt::Key_Down);
    for (KYZUVideoEngine::Cutbench::DragListView* list :
         page.findChildren<KYZUVideoEngine::Cutbench::DragListView*>()) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (!isAddRow(*list, row)) clickRow(*list, row);
        }
    }
    for (KYZUVideoEngine::Cutbench::ListWidget* list :
         page.findChildren<KYZUVideoEngine::Cutbench::ListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
            if (!isAddTile(*list, row)) clickTile(*list, row);
        }
    }
    for (KYZUVideoEngine::Cutbench::CInputTextEdit* edit :
         page.findChildren<KYZUVideoEngine::Cutbench::CInputTextEdit*>()) {
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_Return);
    }
}

}  // namespace kytest
