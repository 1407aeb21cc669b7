#pragma once

#include <QList>
#include <QPointF>

#include "editor/settings/ScrollSettingPanel.h"

class QStackedLayout;

namespace KYZUVideoEngine::Cutbench {

class AssetCurvesSpeedWidget;
class AssetGeneralSpeedWidget;
class BesselCurveSettingWidget;
class CateSelectorWidget;

// The speed page of a media clip: a category row ("常规变速", "曲线变速")
// over a stack of the constant-speed page (0), the curve preset page (1)
// and the curve editor (2), which the preset page's overlay opens and
// "完成" closes. A chosen preset applies its curve (default or last
// confirmed) to the selected media clip at once, "none" speed 1, a
// confirmed edit the edited curve. Every write re-lays the clip's bar and
// redraws the paused preview; the page emits no signal_ValueChangged. GUI
// thread only.
class AssetSpeedSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AssetSpeedSettingPanel(QWidget* parent = nullptr);

    // The preset page (nothing), then the constant-speed page.
    void updateParamToModel() override;
    // The editor with the current preset's curve, or back to the presets.
    void showCurveEditor(bool show);

    CateSelectorWidget* categorySelector() const { return mCategorySelector; }
    QStackedLayout* pageStack() const { return mPageStack; }
    AssetGeneralSpeedWidget* generalSpeedPage() const { return mGeneralSpeedPage; }
    BesselCurveSettingWidget* curveEditor() const { return mCurveEditor; }
    AssetCurvesSpeedWidget* curvesSpeedPage() const { return mCurvesSpeedPage; }

private:
    void onPresetChosen(int index);
    void onEditFinished(const QList<QList<QPointF>>& segments);
    // The preset's confirmed curve when it loads as it stands, else the
    // preset's default points.
    void loadPresetCurve();

    CateSelectorWidget* mCategorySelector = nullptr;
    QStackedLayout* mPageStack = nullptr;
    AssetGeneralSpeedWidget* mGeneralSpeedPage = nullptr;
    BesselCurveSettingWidget* mCurveEditor = nullptr;
    AssetCurvesSpeedWidget* mCurvesSpeedPage = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
