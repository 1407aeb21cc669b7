// Test stand-in of the resource and setting column: a plain widget within
// the column's width bounds that records which page the project model asks
// for. The panel issues delete this file when they build the class.
#include "editor/view/EachGroupWidget.h"

#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

using kytest::StandInCalls;

EachGroupWidget::EachGroupWidget(QWidget* parent) : QWidget(parent) {
    setMinimumWidth(550);
    setMaximumWidth(800);
}

void EachGroupWidget::setCurrentPanel(int index) {
    StandInCalls::record(QStringLiteral("EachGroupWidget::setCurrentPanel(%1)").arg(index));
    mCurrentPageIndex = index;
}

void EachGroupWidget::refreshCurrentPanel() {
    StandInCalls::record(QStringLiteral("EachGroupWidget::refreshCurrentPanel"));
}

int EachGroupWidget::currentLibraryIndex() const {
    return 0;
}

void EachGroupWidget::onPanelValueChanged() {}

}  // namespace KYZUVideoEngine::Cutbench
