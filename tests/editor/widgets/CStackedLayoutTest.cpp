/*
 * Checks a stacked layout that takes whole layouts as pages beside plain widgets. The layout
 * handed in is afterwards the key for finding its page widget, switching to it and removing it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/widgets/CStackedLayout.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(CStackedLayout, LayoutPagesAreFoundSwitchedAndRemovedByTheirLayout) {
    QWidget host;
    auto* stack = new CStackedLayout(&host);
    EXPECT_EQ(host.layout(), stack);
    EXPECT_EQ(stack->spacing(), 0);
    EXPECT_EQ(stack->contentsMargins(), QMargins(0, 0, 0, 0));

    auto* plain = new QLabel(QStringLiteral("plain"));
    stack->addWidget(plain);
    EXPECT_EQ(stack->currentLayout(), nullptr) << "a page added as a widget is no layout page";

    auto* first = new QVBoxLayout();
    auto* second = new QVBoxLayout();
    stack->addLayoutPage(first);
    stack->addLayoutPage(second);
    QWidget* secondPage = stack->widgetForLayout(second);
    ASSERT_NE(secondPage, nullptr);
    EXPECT_EQ(secondPage->layout(), second);
    EXPECT_EQ(secondPage->parentWidget(), &host);

    stack->setCurrentLayout(second);
    EXPECT_EQ(stack->currentWidget(), secondPage);
    EXPECT_EQ(stack->currentLayout(), second);

    // This layout was never added, so lookup gives null and both the switch and the removal are
    // ignored. The count stays at 3: one label and two layout pages.
    QVBoxLayout stranger;
    EXPECT_EQ(stack->widgetForLayout(&stranger), nullptr);
    stack->setCurrentLayout(&stranger);
    stack->removeLayoutPage(&stranger);
    EXPECT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->currentLayout(), second);

    stack->removeLayoutPage(second);
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->indexOf(secondPage), -1);
    EXPECT_EQ(stack->widgetForLayout(second), nullptr);
    EXPECT_NE(stack->currentLayout(), second);
    // Removal only takes the page out of the stack. The widget is still there to delete, and its
    // layout goes with it.
    delete secondPage;
}
