#pragma once

#include <map>

#include <QList>
#include <QPointF>

#include "editor/settings/ScrollSettingPanel.h"

class QGridLayout;

namespace KYZUVideoEngine::Cutbench {

class CLabel;
class CPushButton;

// The curve preset page of a media clip's speed page: eight 90 by 90
// preset buttons in a 2 by 4 grid, 0 "none" (constant speed 1), 1 custom
// and six curve shapes. Choosing a preset announces it; the edit overlay
// then covers that button, and a click on it asks for the curve editor.
// The page keeps, per preset, the control points last confirmed in the
// editor (editor coordinates), for the page's life and whatever clip is
// selected; it reads nothing back from a clip. GUI thread only.
class AssetCurvesSpeedWidget : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AssetCurvesSpeedWidget(QWidget* parent = nullptr);

    // Nothing: the page keeps its preset and edited curves.
    void updateParamToModel() override;

    // Stores the preset and announces it (also when it is the current one).
    void setCurrentPreset(int index);
    int currentPreset() const { return mCurrentPreset; }
    // The current preset's edited curve; empty for none or without one.
    QList<QPointF> editedPoints() const;
    // Replaces the current preset's edited curve; nothing for none.
    void setEditedPoints(const QList<QPointF>& points);
    CPushButton* createPresetButton(const QString& icon);

    CPushButton* presetButton(int index) const { return mPresetButtons[index]; }
    CLabel* editOverlay() const { return mEditOverlay; }

signals:
    void signal_showEditWidget(bool show);
    void signal_setCurrentPreset(int index);

private:
    void choosePreset(int index);

    int mCurrentPreset = 0;
    QGridLayout* mGrid = nullptr;
    CLabel* mEditOverlay = nullptr;
    CPushButton* mPresetButtons[8] = {};
    std::map<int, QList<QPointF>> mEditedCurves;
};

}  // namespace KYZUVideoEngine::Cutbench
