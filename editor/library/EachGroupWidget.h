#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QStackedWidget;

namespace KYZUVideoEngine::Cutbench {

class AssetPanel;
class AssetSettingPanel;
class AudioSettingPanel;
class BackgroundPanel;
class CImgButton;
class ClipSettingContainer;
class EffectPanel;
class EffectSettingPanel;
class FilterPanel;
class FilterSettingPanel;
class ImgButtonCateWidget;
class KeyFrameSettingPanel;
class StickerPanel;
class StickerSettingPanel;
class TextPanel;
class TextSettingPanel;
class TransitionPanel;
class TransitionSettingPanel;

// The left column of the main window: a category bar and one panel at a
// time out of fifteen, the seven library panels and the eight setting
// panels. Page indices: 0 to 6 the library panels, 7 media, 8 sticker,
// 9 audio, 10 text, 11 filter, 12 effect, 13 transition, 14 key-frame
// settings, 15 back to the checked library tab. A page index names no
// stack index: setting panels are shown by widget. GUI thread only.
class EachGroupWidget : public QWidget {
    Q_OBJECT

public:
    explicit EachGroupWidget(QWidget* parent = nullptr);

    // Shows the page and refreshes a setting page from the selected clip.
    void setCurrentPanel(int index);
    // Reloads the shown media, sticker, audio or text setting page.
    void refreshCurrentPanel();
    // The checked category tab, -1 when none.
    int currentLibraryIndex() const;
    // The page index last given to setCurrentPanel, 0 at first.
    int currentPageIndex() const { return mCurrentPageIndex; }
    ImgButtonCateWidget* categoryBar() const { return mCateBar; }
    QStackedWidget* stack() const { return mStack; }
    // A setting page changed its clip: redraw and refresh the canvas editor.
    void onPanelValueChanged();
    CImgButton* createCateButton(const QString& title, const QString& icon, const QString& activeIcon);

private:
    // The container of a clip's page index (8 to 12), null for any other.
    ClipSettingContainer* clipContainerOf(int index) const;
    void insertSettingPanels();

    ImgButtonCateWidget* mCateBar = nullptr;
    QHBoxLayout* mLayout = nullptr;
    QStackedWidget* mStack = nullptr;
    int mCurrentPageIndex = 0;
    AssetPanel* mAssetPanel = nullptr;
    TransitionPanel* mTransitionPanel = nullptr;
    BackgroundPanel* mBackgroundPanel = nullptr;
    EffectPanel* mEffectPanel = nullptr;
    FilterPanel* mFilterPanel = nullptr;
    StickerPanel* mStickerPanel = nullptr;
    TextPanel* mTextPanel = nullptr;
    AssetSettingPanel* mAssetSettingPanel = nullptr;
    StickerSettingPanel* mStickerSettingPanel = nullptr;
    TextSettingPanel* mTextSettingPanel = nullptr;
    FilterSettingPanel* mFilterSettingPanel = nullptr;
    TransitionSettingPanel* mTransitionSettingPanel = nullptr;
    AudioSettingPanel* mAudioSettingPanel = nullptr;
    EffectSettingPanel* mEffectSettingPanel = nullptr;
    KeyFrameSettingPanel* mKeyFrameSettingPanel = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
