#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class CateSelectorWidget;
class ImgButtonCateWidget;

// The tab bar on top of every panel of the left column. The icon form is
// 40 pixels high: tab i shows the i-th icon, or the i-th active icon while
// chosen, above the i-th title, and is as wide as its title at 12 pixels
// plus 2; tab 0 starts chosen. The text form is 25 pixels high, one text
// button per title, no tab chosen at the start. Without titles either form
// is an empty strip of its height. Both report every click on a tab, also on
// the chosen one, as signal_changedIndex; building reports nothing. Made
// without a parent: the panel's layout adopts it. GUI thread only.
class LayerTopWidget : public QWidget {
    Q_OBJECT

public:
    // icons and activeIcons run parallel to titles; a missing entry shows
    // no picture.
    LayerTopWidget(const QStringList& titles, const QStringList& icons, const QStringList& activeIcons);
    explicit LayerTopWidget(const QStringList& titles);

    // The bar's own row, to which a panel may append widgets right of the
    // tabs.
    QHBoxLayout* tabLayout() const { return mLayout; }
    // The selector of the text form, null in the icon form.
    CateSelectorWidget* textSelector() const { return mTextSelector; }
    // The selector of the icon form, null in the text form.
    ImgButtonCateWidget* iconSelector() const { return mIconSelector; }

signals:
    void signal_changedIndex(int index);

private:
    void initBar(int height);

    QHBoxLayout* mLayout = nullptr;
    CateSelectorWidget* mTextSelector = nullptr;
    ImgButtonCateWidget* mIconSelector = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
