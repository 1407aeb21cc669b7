#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

class QKeyEvent;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

class BesselCurveSettingView;
class CLabel;

// The speed curve editor: the curve plot over a row of three action
// labels, "重置" (back to the preset's points, only after a drag), "添加点"
// or "删除点" (add a point at the cursor line, or delete the selected
// middle point; dimmed for an end point) and "完成" (confirm: the curve
// leaves as segments through signal_finishedEdit). The Delete key deletes
// the selected point too. 352 by 250; owned by its Qt parent. GUI thread.
class BesselCurveSettingWidget : public QWidget {
    Q_OBJECT

public:
    explicit BesselCurveSettingWidget(QWidget* parent = nullptr);

    void setPresetType(int type);
    void setControlPoints(const QList<QPointF>& points);
    QList<QPointF> controlPoints() const;
    QList<QList<QPointF>> curveSegments() const;
    // Emits signal_finishedEdit with the curve's segments.
    void finishEdit();
    CLabel* createActionLabel(const QString& text, const QString& color);

    BesselCurveSettingView* view() const { return mView; }
    CLabel* resetLabel() const { return mResetLabel; }
    CLabel* addDeleteLabel() const { return mAddDeleteLabel; }
    CLabel* doneLabel() const { return mDoneLabel; }

signals:
    void signal_finishedEdit(QList<QList<QPointF>> points);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void onObjectChanged(bool isChanged);
    void onSelectionChanged();

    BesselCurveSettingView* mView = nullptr;
    QVBoxLayout* mLayout = nullptr;
    CLabel* mResetLabel = nullptr;
    CLabel* mAddDeleteLabel = nullptr;
    CLabel* mDoneLabel = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
