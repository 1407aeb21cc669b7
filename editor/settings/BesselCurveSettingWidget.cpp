/*
 * Wires a curve plot to three clickable labels and keeps no curve data itself: point lists go
 * straight to the view and come back from it. Label clicks call the view, and the view's two
 * signals come back to restyle the labels, so a label follows the view's state and not the click.
 * The add/delete label has two roles, and its current text decides which one a click runs.
 * Finishing reads the segments from the view at that moment and emits them.
 */
#include "editor/settings/BesselCurveSettingWidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "editor/helper/Theme.h"
#include "editor/settings/BesselCurveSettingObject.h"
#include "editor/settings/BesselCurveSettingView.h"
#include "editor/widgets/CLabel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// These two texts are also the state of the add/delete label: the click handler compares the
// label's text with kAddText, so both places must use the same constant.
const char* const kAddText = "添加点";
const char* const kDeleteText = "删除点";

QString labelStyle(const QString& background, const QString& color) {
    return QStringLiteral("background-color:%1;color:%2;border-radius:3px;font-size:15px")
        .arg(background, color);
}

}  // namespace

BesselCurveSettingWidget::BesselCurveSettingWidget(QWidget* parent) : QWidget(parent) {
    mLayout = new QVBoxLayout(this);
    setFixedWidth(352);
    setFixedHeight(250);
    mView = new BesselCurveSettingView(this);
    mResetLabel = createActionLabel(QString::fromUtf8("重置"), QStringLiteral("rgb(61,61,61)"));
    mAddDeleteLabel = createActionLabel(QString::fromUtf8(kAddText), accentColorName());
    mDoneLabel = createActionLabel(QString::fromUtf8("完成"), QStringLiteral("rgb(61,61,61)"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(mResetLabel, 0);
    actions->addStretch();
    actions->addWidget(mAddDeleteLabel, 0);
    actions->addStretch();
    actions->addWidget(mDoneLabel, 0);
    mLayout->addWidget(mView, 0);
    mLayout->addLayout(actions);

    // A click does nothing while the view reports no change, which matches the dimmed look set in
    // onObjectChanged.
    connect(mResetLabel, &CLabel::clicked, mView, [view = mView] {
        if (view->isChanged()) view->resetCurve();
    });
    connect(mDoneLabel, &CLabel::clicked, this, &BesselCurveSettingWidget::finishEdit);
    connect(mView, &BesselCurveSettingView::signal_objectChanged, this,
            &BesselCurveSettingWidget::onObjectChanged);
    // The role is read at click time. With no selection the text is kAddText and a point is added;
    // once onSelectionChanged has set the other text, the same click deletes.
    connect(mAddDeleteLabel, &CLabel::clicked, mView, [this] {
        if (mAddDeleteLabel->text() == QString::fromUtf8(kAddText)) {
            mView->addPointAtCursor();
        } else {
            mView->deleteSelectedObject();
        }
    });
    connect(mView, &BesselCurveSettingView::signal_selectedObject, this,
            &BesselCurveSettingWidget::onSelectionChanged);
}

void BesselCurveSettingWidget::setPresetType(int type) {
    mView->setPresetType(type);
}

void BesselCurveSettingWidget::setControlPoints(const QList<QPointF>& points) {
    mView->setControlPoints(points);
}

QList<QPointF> BesselCurveSettingWidget::controlPoints() const {
    return mView->controlPoints();
}

QList<QList<QPointF>> BesselCurveSettingWidget::curveSegments() const {
    return mView->curveSegments();
}

void BesselCurveSettingWidget::finishEdit() {
    emit signal_finishedEdit(mView->curveSegments());
}

// The label is created without a parent; the constructor puts it in a row layout, and adding that
// row to mLayout makes this widget its owner. A caller that lays it out nowhere has to delete it.
CLabel* BesselCurveSettingWidget::createActionLabel(const QString& text, const QString& color) {
    auto* label = new CLabel(text);
    label->setCursor(Qt::PointingHandCursor);
    label->setFixedSize(71, 30);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(labelStyle(color, QStringLiteral("white")));
    return label;
}

void BesselCurveSettingWidget::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    // No check of the selection is needed here, since the view deletes only a selected middle
    // point.
    if (event->key() == Qt::Key_Delete) mView->deleteSelectedObject();
}

void BesselCurveSettingWidget::onObjectChanged(bool isChanged) {
    mResetLabel->setStyleSheet(
        isChanged
            ? labelStyle(QStringLiteral("rgb(61,61,61)"), QStringLiteral("white"))
            : labelStyle(QStringLiteral("rgba(61,61,61,100)"), QStringLiteral("rgba(255,255,255,100)")));
}

// Sets text and style together, because the text picks the click's action. Kind 0 is a middle
// point and gets the full accent look; another kind is an end point, which the view won't delete,
// so its label is dimmed with alpha 100 of 255.
void BesselCurveSettingWidget::onSelectionChanged() {
    const BesselCurveSettingObject* selected = mView->selectedObject();
    if (!selected) {
        mAddDeleteLabel->setStyleSheet(labelStyle(accentColorName(), QStringLiteral("white")));
        mAddDeleteLabel->setText(QString::fromUtf8(kAddText));
        return;
    }
    mAddDeleteLabel->setText(QString::fromUtf8(kDeleteText));
    const bool endPoint = selected->pointKind() != 0;
    mAddDeleteLabel->setStyleSheet(
        endPoint ? labelStyle(QStringLiteral("rgba(0,92,255,100)"), QStringLiteral("rgba(255,255,255,100)"))
                 : labelStyle(accentColorName(), QStringLiteral("white")));
}

}  // namespace KYZUVideoEngine::Cutbench
