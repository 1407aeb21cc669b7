#pragma once

#include <QGradientStops>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace KYZUVideoEngine::Cutbench {

// A square widget that shows a value between a minimum and a maximum as a
// clockwise circular sweep from the start angle, as a ring (0), a pie (1)
// or a line (2), with an optional text in the centre. The text template
// takes "%v" (the value), "%p" (the percentage) and "%m" (the range size),
// each written with the set number of decimals. Colours come from the
// palette: Base the track, Shadow and Link its outlines, AlternateBase the
// ring's inner disc, Highlight the value (a conical gradient once stops are
// set), Text the text. An empty range (minimum equal to maximum) shows no
// sweep and 0 %. GUI thread only; owned by its Qt parent.
class QRoundProgressBar : public QWidget {
    Q_OBJECT

public:
    enum DisplayStyle { Ring = 0, Pie = 1, Line = 2 };

    explicit QRoundProgressBar(QWidget* parent = nullptr);

    double minimum() const { return mMinimum; }
    double maximum() const { return mMaximum; }
    double value() const { return mValue; }

    void setStartAngle(double degrees);
    void setDisplayStyle(int style);
    void setOutlineWidth(double width);
    void setValueLineWidth(double width);
    void setValueColors(const QGradientStops& stops);
    void setTextFormat(const QString& format);
    // Back to a null template: no text.
    void resetTextFormat();
    // A negative count is ignored.
    void setTextDecimals(int count);
    float innerRatio() const { return mInnerRatio; }
    // Shows at the next repaint.
    void setInnerRatio(float ratio);
    void setTextVisible(bool visible);

    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override;

public slots:
    // Swaps a reversed range and keeps the value inside it.
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    // Clamped to the range.
    void setValue(double val);
    void setValue(int val);

protected:
    void paintEvent(QPaintEvent* event) override;

    virtual void paintBackground(QPainter& painter, const QRectF& widgetRect);
    virtual void paintTrack(QPainter& painter, const QRectF& baseRect, const QRectF& innerRect);
    virtual void paintValue(QPainter& painter, const QRectF& baseRect, double value, double sweep,
                            const QRectF& innerRect, double innerDiameter);
    // The inner square and its diameter for an outer diameter.
    virtual QRectF innerArea(const QRectF& baseRect, double outerDiameter, double* innerDiameter) const;
    virtual void paintInnerBackground(QPainter& painter, const QRectF& innerRect);
    virtual void paintText(QPainter& painter, const QRectF& innerRect, double innerDiameter, double value);
    virtual QString formatValueText(double value) const;
    virtual void updateTextFlags();

private:
    // The sweep in degrees, measured from the minimum; 0 for an empty range.
    double sweepAngle() const;
    void rebuildValueBrush();

    double mMinimum = 0;
    double mMaximum = 100;
    double mValue = 25;
    float mInnerRatio = 0.75f;
    double mStartAngle = 90;
    int mStyle = Ring;
    double mOutlineWidth = 2;
    double mValueLineWidth = 2;
    QGradientStops mValueColors;
    bool mRebuildBrush = false;
    QString mTextFormat = QStringLiteral("%p%");
    int mDecimals = 1;
    int mTextFlags = 2;
    bool mTextVisible = true;
};

// Paints a percentage as a clockwise pie from three o'clock inside a circle
// on any painter, with "<percent>%" in the centre.
void drawPercentPie(QPainter* painter, const QRectF& rect, int percent);

}  // namespace KYZUVideoEngine::Cutbench
