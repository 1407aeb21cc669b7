#pragma once

#include <map>

#include <QStackedLayout>

namespace KYZUVideoEngine::Cutbench {

// A stacked layout without margins or spacing, installed on its parent. Next
// to the ordinary QStackedLayout calls it takes whole layouts as pages: each
// is wrapped in a page widget of its own, which can then be switched, found
// and removed by its layout. It owns neither pages nor layouts.
class CStackedLayout : public QStackedLayout {
public:
    explicit CStackedLayout(QWidget* parent);

    void addLayoutPage(QLayout* layout);
    // The layout whose page is current; null when the current widget is no
    // layout page.
    QLayout* currentLayout() const;
    QWidget* widgetForLayout(QLayout* layout) const;
    void setCurrentLayout(QLayout* layout);
    // Takes the page out of the stack and forgets it; deletes nothing.
    void removeLayoutPage(QLayout* layout);

private:
    std::map<QLayout*, QWidget*> mPages;
};

}  // namespace KYZUVideoEngine::Cutbench
