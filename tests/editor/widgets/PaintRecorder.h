#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QStringList>
#include <QTextItem>

namespace kytest {

// A paint device that draws nothing and keeps what was asked of it: the
// texts in the order drawn (a text mixing fonts comes as several pieces)
// and the target rectangles of the pictures. For checking what a painting
// routine shows and where, without reading pixels.
class PaintRecorder : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &mEngine; }
    const QStringList& texts() const { return mEngine.texts; }
    const QList<QRectF>& pictures() const { return mEngine.pictures; }
    void clear() {
        mEngine.texts.clear();
        mEngine.pictures.clear();
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                return 2000;
            case PdmWidthMM:
            case PdmHeightMM:
                return 500;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice* /*device*/) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& /*state*/) override {}
        void drawPixmap(const QRectF& target, const QPixmap& /*pixmap*/, const QRectF& /*source*/) override {
            pictures.append(target);
        }
        void drawTextItem(const QPointF& /*at*/, const QTextItem& item) override {
            texts.append(item.text());
        }
        Type type() const override { return QPaintEngine::User; }

        QStringList texts;
        QList<QRectF> pictures;
    };

    mutable Engine mEngine;
};

}  // namespace kytest
