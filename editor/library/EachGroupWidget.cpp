/*
 * Builds the category bar and the panel stack, and turns page numbers into shown panels. The
 * constructor adds the seven library panels and the five clip containers, then insertSettingPanels
 * puts the last three panels among them, so stack places and page numbers differ. A click on a
 * category tab moves the stack directly, while setCurrentPanel shows pages by number and records
 * the number that refreshCurrentPanel reads later. Changes in the connected setting panels run the
 * other way, through onPanelValueChanged to the project model, which refreshes the frame and the
 * canvas editor.
 */
#include "editor/library/EachGroupWidget.h"

#include <QHBoxLayout>
#include <QStackedWidget>

#include "editor/library/AssetPanel.h"
#include "editor/library/BackgroundPanel.h"
#include "editor/library/EffectPanel.h"
#include "editor/library/FilterPanel.h"
#include "editor/library/StickerPanel.h"
#include "editor/library/TextPanel.h"
#include "editor/library/TransitionPanel.h"
#include "editor/model/ProjectModel.h"
#include "editor/settings/AssetSettingPanel.h"
#include "editor/settings/AudioSettingPanel.h"
#include "editor/settings/EffectSettingPanel.h"
#include "editor/settings/FilterSettingPanel.h"
#include "editor/settings/KeyFrameSettingPanel.h"
#include "editor/settings/StickerSettingPanel.h"
#include "editor/settings/TextSettingPanel.h"
#include "editor/settings/TransitionSettingPanel.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/ImgButtonCateWidget.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Also the size of kCategories and the upper bound of the library pages in setCurrentPanel. The
// setting pages start at this same number, so another library panel would mean renumbering the
// pages and stack places that follow.
constexpr int kLibraryPanels = 7;
constexpr int kMediaSettingPage = 7;
constexpr int kStickerPage = 8;
constexpr int kAudioPage = 9;
constexpr int kTextPage = 10;
constexpr int kFilterPage = 11;
constexpr int kEffectPage = 12;
constexpr int kTransitionSettingPage = 13;
constexpr int kKeyFrameSettingPage = 14;
constexpr int kBackToLibrary = 15;

// Where the media, transition and key-frame panels stand among the
// fifteen; the other setting panels fill the places between them.
constexpr int kMediaSettingStackIndex = 7;
// Each place counts from the moment of its insertion. With the media panel at 7, the containers
// stand at 8 to 12, so inserting at 11 pushes audio to 12 and effect to 13; 14 is then the end of
// the stack.
constexpr int kTransitionSettingStackIndex = 11;
constexpr int kKeyFrameSettingStackIndex = 14;

struct Category {
    const char* title;
    const char* icon;
};

// The order must match the order in which the library panels are added to the stack, because the
// bar's index is used as the stack index: tab 3 is the filter title and stack place 3 the filter
// panel.
constexpr Category kCategories[kLibraryPanels] = {
    {"素材", "asset"},  {"文字", "text"},       {"贴纸", "sticker"},    {"滤镜", "filter"},
    {"特效", "effect"}, {"转场", "transition"}, {"背景", "background"},
};

}  // namespace

EachGroupWidget::EachGroupWidget(QWidget* parent) : QWidget(parent) {
    mCateBar = new ImgButtonCateWidget(2, QSize(100, 40));
    mLayout = new QHBoxLayout(this);
    mStack = new QStackedWidget;
    setMinimumWidth(550);
    setMaximumWidth(800);
    for (const Category& category : kCategories) {
        // The icon name is the stem of two resources: "text" gives text.png for the plain state
        // and text_active.png for the active one.
        const QString icon = QStringLiteral(":eachGroup/eachGroup/%1").arg(QLatin1String(category.icon));
        mCateBar->addButton(createCateButton(QString::fromUtf8(category.title), icon + QStringLiteral(".png"),
                                             icon + QStringLiteral("_active.png")));
    }
    // The first tab is checked before the bar is connected to the stack, so the first panel is
    // shown by its own call further down.
    mCateBar->setCurrentCate(0, true);
    mCateBar->setFrameVisible(false);
    mCateBar->setMargin(0);
    mCateBar->setSpacing(0);
    mCateBar->addStretch();
    mLayout->addWidget(mCateBar, 0);
    mLayout->addWidget(mStack, 0);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);

    mAssetPanel = new AssetPanel;
    mTextPanel = new TextPanel;
    mStickerPanel = new StickerPanel;
    mFilterPanel = new FilterPanel;
    mEffectPanel = new EffectPanel;
    mTransitionPanel = new TransitionPanel;
    mBackgroundPanel = new BackgroundPanel;
    // The panels have different types, so the list type is spelled out to convert each pointer to
    // QWidget. The stack becomes their parent and owns them.
    for (QWidget* panel :
         std::initializer_list<QWidget*>{mAssetPanel, mTextPanel, mStickerPanel, mFilterPanel, mEffectPanel,
                                         mTransitionPanel, mBackgroundPanel})
        mStack->addWidget(panel);
    mStickerSettingPanel = new StickerSettingPanel;
    mTextSettingPanel = new TextSettingPanel;
    mFilterSettingPanel = new FilterSettingPanel;
    mAudioSettingPanel = new AudioSettingPanel;
    mEffectSettingPanel = new EffectSettingPanel;
    for (QWidget* panel :
         std::initializer_list<QWidget*>{mStickerSettingPanel, mTextSettingPanel, mFilterSettingPanel,
                                         mAudioSettingPanel, mEffectSettingPanel})
        mStack->addWidget(panel);
    // Must follow the containers: a stack appends a widget whose index lies past its end, so an
    // earlier call would leave the transition panel at another place.
    insertSettingPanels();
    mStack->setCurrentWidget(mAssetPanel);

    connect(mCateBar, &ImgButtonCateWidget::currentCateChanged, mStack, &QStackedWidget::setCurrentIndex);
    connect(mAssetSettingPanel, &AssetSettingPanel::signal_ValueChangged, this,
            &EachGroupWidget::onPanelValueChanged);
    for (ClipSettingContainer* container : std::initializer_list<ClipSettingContainer*>{
             mStickerSettingPanel, mTextSettingPanel, mFilterSettingPanel, mAudioSettingPanel,
             mEffectSettingPanel}) {
        connect(container, &ClipSettingContainer::signal_ValueChangged, this,
                &EachGroupWidget::onPanelValueChanged);
    }
}

// The media clip panel, the transition page and the key-frame page go
// between the containers, at their places among the fifteen. The
// transition and key-frame pages redraw on their own and are not
// connected.
void EachGroupWidget::insertSettingPanels() {
    mAssetSettingPanel = new AssetSettingPanel;
    mTransitionSettingPanel = new TransitionSettingPanel;
    mKeyFrameSettingPanel = new KeyFrameSettingPanel;
    mStack->insertWidget(kMediaSettingStackIndex, mAssetSettingPanel);
    mStack->insertWidget(kTransitionSettingStackIndex, mTransitionSettingPanel);
    mStack->insertWidget(kKeyFrameSettingStackIndex, mKeyFrameSettingPanel);
}

// Page numbers and stack places part here: the audio page is 9 but its container stands at 12, and
// the text page is 10 but stands at 9. Returning the widget spares callers the difference.
ClipSettingContainer* EachGroupWidget::clipContainerOf(int index) const {
    switch (index) {
        case kStickerPage:
            return mStickerSettingPanel;
        case kAudioPage:
            return mAudioSettingPanel;
        case kTextPage:
            return mTextSettingPanel;
        case kFilterPage:
            return mFilterSettingPanel;
        case kEffectPage:
            return mEffectSettingPanel;
        default:
            return nullptr;
    }
}

void EachGroupWidget::setCurrentPanel(int index) {
    // The number is kept even when no branch below takes it; the stack then stays on its panel.
    // Tab clicks do not pass here and leave the number as it was.
    mCurrentPageIndex = index;
    if (index >= 0 && index < kLibraryPanels) {
        mStack->setCurrentIndex(index);
    } else if (index == kBackToLibrary) {
        // Page 15 has no panel of its own. With no tab checked the index is -1 and the stack is
        // left alone.
        const int library = currentLibraryIndex();
        if (library >= 0) mStack->setCurrentIndex(library);
    } else if (index == kMediaSettingPage) {
        mStack->setCurrentWidget(mAssetSettingPanel);
        mAssetSettingPanel->updateParamToModel();
        // The media page is the one page that also brings the canvas editor up to date when it is
        // shown.
        mAssetSettingPanel->updateCanvasEditor();
    } else if (ClipSettingContainer* container = clipContainerOf(index)) {
        mStack->setCurrentWidget(container);
        container->updateParamToModel();
    } else if (index == kTransitionSettingPage) {
        mStack->setCurrentWidget(mTransitionSettingPanel);
        mTransitionSettingPanel->updateParamToModel();
    } else if (index == kKeyFrameSettingPage) {
        mStack->setCurrentWidget(mKeyFrameSettingPanel);
        mKeyFrameSettingPanel->updateParamToModel();
    }
}

// The canvas editor is left as it is: the canvas asked for the refresh. The
// filter and effect containers have nothing the canvas can change.
void EachGroupWidget::refreshCurrentPanel() {
    if (mCurrentPageIndex == kMediaSettingPage) {
        mAssetSettingPanel->updateParamToModel();
    } else if (mCurrentPageIndex == kStickerPage || mCurrentPageIndex == kAudioPage ||
               mCurrentPageIndex == kTextPage) {
        // The three pages tested above each have a container, so the result is not null here.
        clipContainerOf(mCurrentPageIndex)->updateParamToModel();
    }
}

int EachGroupWidget::currentLibraryIndex() const {
    return mCateBar->currentCate();
}

void EachGroupWidget::onPanelValueChanged() {
    // The frame is refreshed before the canvas editor. The setting panel that sent the signal is
    // not reloaded, so an edit does not come back to it.
    ProjectModel* model = ProjectModel::instance();
    model->refreshCurrentFrame();
    model->updateCanvasEditor();
}

CImgButton* EachGroupWidget::createCateButton(const QString& title, const QString& icon,
                                              const QString& activeIcon) {
    auto* button = new CImgButton(1);
    button->setTextPixelSize(14);
    button->setSpacing(15);
    button->setShadeEnabled(false);
    // Both states carry the same title; the plain one is added first and drawn in faint white
    // (alpha 100 of 255), the active one in full white.
    button->addStatus(icon, title, QColor(255, 255, 255, 100));
    button->addStatus(activeIcon, title, QColor(255, 255, 255, 255));
    return button;
}

}  // namespace KYZUVideoEngine::Cutbench
