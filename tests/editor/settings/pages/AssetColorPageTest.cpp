// The media clip's colour page, read back from the clip's colour adjustment,
// and what its rows do to the preview's picture and to an exported frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>

#include "Render/Edit/KYZUGenericEffect.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/preview/PlayerNotifier.h"
#include "editor/settings/AssetColorSettingPanel.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kContrastRow = 1;
constexpr int kSaturationRow = 2;
constexpr int kTemperatureRow = 7;
constexpr int kHueRow = 8;

// The rows top to bottom: the attribute each writes, its slider's range and
// what one step of it adds to the attribute (a percent, but for brightness).
struct Row {
    const char* attribute;
    int minimum, maximum;
    double perStep = 0.01;
};
const Row kRows[] = {
    {"brightness", 0, 99, 0.5 / 99}, {"contrast", -100, 100}, {"saturation", -100, 100},
    {"sharpen", -100, 100},          {"highlight", 0, 99},    {"shadow", 0, 99},
    {"exposure", -100, 100},         {"cct", -100, 100},      {"hue", 0, 99},
};

float attribute(AssetTrackItemModel& media, const char* name) {
    return media.colorAttribute(name).getFloat();
}

}  // namespace

class AssetColorPage : public kytest::ClipKindsFixture {
protected:
    void SetUp() override {
        kytest::ClipKindsFixture::SetUp();
        if (IsSkipped()) return;
        mMedia = &modelOf<AssetTrackItemModel>(TrackContentMedia);
        select(clip(TrackContentMedia));
        mSliders = kytest::slidersOf(mPage);
    }
    QString label(int row) { return mPage.labelForSlider(mSliders.at(row))->text(); }

    AssetColorSettingPanel mPage;
    AssetTrackItemModel* mMedia = nullptr;
    QList<QSlider*> mSliders;
};

TEST_F(AssetColorPage, AClipWithoutValuesShowsNineZerosInTheMiddleOrAtTheStart) {
    ASSERT_EQ(mSliders.size(), 9);
    mPage.updateParamToModel();
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(mSliders[row]->value(), 0) << row;
        EXPECT_EQ(label(row), "0") << row;
        EXPECT_EQ(mSliders[row]->minimum(), kRows[row].minimum) << row;
        EXPECT_EQ(mSliders[row]->maximum(), kRows[row].maximum) << row;
    }
}

// Each row writes its own attribute, the temperature row "cct" and the hue
// row "hue"; every position, below 0 too, reads back onto its slider.
TEST_F(AssetColorPage, EveryPositionOfEveryRowWritesItsAttributeAndReadsBack) {
    QSignalSpy changes(&mPage, &ScrollSettingPanel::signal_ValueChangged);
    int moves = 0;
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(kRows[row].attribute);
        for (int value = kRows[row].minimum; value <= kRows[row].maximum; ++value) {
            // A slider moved to where it stands does not move.
            if (value != 0 || kRows[row].minimum != 0) ++moves;
            mSliders[row]->setValue(value);
            ASSERT_FLOAT_EQ(attribute(*mMedia, kRows[row].attribute), float(value * kRows[row].perStep))
                << value;
            mPage.updateSliderLabel(mSliders[row], value == 0 ? 1 : 0, QString());
            mPage.updateParamToModel();
            ASSERT_EQ(mSliders[row]->value(), value);
            ASSERT_EQ(label(row), QString::number(value));
        }
        mSliders[row]->setValue(0);
        ++moves;
    }
    EXPECT_EQ(changes.count(), moves) << "each move is announced";
    EXPECT_EQ(mMedia->colorEffect()->genericType(), 0);
}

TEST_F(AssetColorPage, AValueBeyondTheRangeShowsTheSliderAtItsEndAndTheNumberInTheLabel) {
    mMedia->setColorValue(0, 150);
    mMedia->setColorValue(8, -150);
    ASSERT_FLOAT_EQ(attribute(*mMedia, "brightness"), 1.5f);
    mPage.updateParamToModel();
    EXPECT_EQ(mSliders[0]->value(), 99);
    EXPECT_EQ(label(0), "297") << "1.5 is 297 of the brightness row's steps";
    EXPECT_EQ(mSliders[kTemperatureRow]->value(), -100);
    EXPECT_EQ(label(kTemperatureRow), "-150");
    EXPECT_EQ(mSliders[kHueRow]->value(), 0);
}

namespace {

// Waits out the export's progress dialog instead of running it modally,
// and records the boxes.
class WaitingNotifier : public PlayerNotifier {
public:
    void runProgress(QProgressDialog& dialog) override {
        dialog.show();
        QElapsedTimer clock;
        clock.start();
        while (dialog.isVisible() && clock.elapsed() < 120000) QTest::qWait(5);
    }
    void information(QWidget*, const QString& title, const QString& text) override { boxes << title + text; }
    void critical(QWidget*, const QString& title, const QString& text) override { boxes << title + text; }
    QStringList boxes;
};

// A 320 x 180 still of the picture, a media clip of ten frames filling a
// 320 x 180 project on the preview, selected, with the colour page whose
// changes the host routes to a redraw.
class ColourPreview : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(320, 180));
        player(true);
        mPlayer->setNotifier(&mNotifier);
        QObject::connect(&mPage, &ScrollSettingPanel::signal_ValueChangged, &mPage,
                         [] { ProjectModel::instance()->refreshCurrentFrame(); });
        mSliders = kytest::slidersOf(mPage);
    }

    void showStill(const std::function<QColor(int x)>& colourAt) {
        QImage image(320, 180, QImage::Format_RGB32);
        for (int x = 0; x < 320; ++x) {
            for (int y = 0; y < 180; ++y) image.setPixelColor(x, y, colourAt(x));
        }
        const QString path = QString::fromStdString(mDir.file("picture.png"));
        ASSERT_TRUE(image.save(path));
        TrackControllerItem* clip = dropClip(*addRow(TrackContentMedia), path, 0, 10);
        TrackControllerManager::instance()->selectItem(clip->uuid());
        model().seekToFrame(2);
    }
    // The preview's pixel at x of the width (0..1), in the middle row, once
    // the frame asked for is drawn.
    QColor shown(double x = 0.5) {
        kytest::drainRenderThread(*mPlayer);
        const QImage picture = mPlayer->grabFramebuffer();
        return picture.pixelColor(static_cast<int>(x * (picture.width() - 1)), picture.height() / 2);
    }

    AssetColorSettingPanel mPage;
    QList<QSlider*> mSliders;
    WaitingNotifier mNotifier;
};

const QColor kGrey(128, 128, 128);

std::string text(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

}  // namespace

TEST_F(ColourPreview, TheTemperatureRowWarmsAGreyPictureOneWayAndCoolsItTheOther) {
    showStill([](int) { return kGrey; });
    const QColor before = shown();
    ASSERT_LE(std::abs(before.red() - 128) + std::abs(before.blue() - 128), 4) << text(before);
    mSliders[kTemperatureRow]->setValue(50);
    // Red and blue part, the brightness staying.
    const QColor warm = shown();
    EXPECT_GT(warm.red(), before.red() + 5) << text(warm);
    EXPECT_LT(warm.blue(), before.blue() - 5) << text(warm);
    EXPECT_GT(warm.red() - warm.blue(), 20) << text(warm);
    mSliders[kTemperatureRow]->setValue(-50);
    const QColor cool = shown();
    EXPECT_LT(cool.red(), before.red() - 5) << text(cool);
    EXPECT_GT(cool.blue(), before.blue() + 5) << text(cool);
    EXPECT_GT(cool.blue() - cool.red(), 20) << text(cool);

    // An exported frame of the warm picture.
    mSliders[kTemperatureRow]->setValue(50);
    const QString movie = QString::fromStdString(mDir.file("warm.mp4"));
    mPlayer->exportVideo(movie);
    EXPECT_TRUE(mNotifier.boxes.isEmpty()) << mNotifier.boxes.join('\n').toStdString();
    const auto frames = kytest::FFTestDecoder::decodeVideo(movie.toStdString());
    ASSERT_FALSE(frames.empty());
    const uint8_t* centre = frames.front().pixel(frames.front().width / 2, frames.front().height / 2);
    const std::string seen = text(QColor(centre[0], centre[1], centre[2]));
    EXPECT_GT(centre[0], before.red() + 5) << seen;
    EXPECT_LT(centre[2], before.blue() - 5) << seen;
    EXPECT_GT(centre[0] - centre[2], 20) << seen;
}

TEST_F(ColourPreview, SaturationAtTheBottomTakesTheColourOut) {
    showStill([](int) { return QColor(230, 120, 40); });
    const QColor before = shown();
    ASSERT_GT(before.red() - before.blue(), 150) << text(before);
    mSliders[kSaturationRow]->setValue(-100);
    const QColor grey = shown();
    EXPECT_LE(
        std::max({grey.red(), grey.green(), grey.blue()}) - std::min({grey.red(), grey.green(), grey.blue()}),
        4)
        << text(grey);
}

TEST_F(ColourPreview, ContrastBelowZeroNarrowsTheSpreadOfAGradient) {
    showStill([](int x) {
        const int v = x * 255 / 319;
        return QColor(v, v, v);
    });
    const auto spread = [this] { return shown(0.9).red() - shown(0.1).red(); };
    const int before = spread();
    ASSERT_GT(before, 150);
    mSliders[kContrastRow]->setValue(-50);
    const int after = spread();
    EXPECT_NEAR(after, before / 2.0, 8.0);
    mSliders[kContrastRow]->setValue(50);
    EXPECT_GT(spread(), before + 20) << "and above 0 widens it";
}

// The brightness row over a mid-grey picture, as the preview shows it: the
// change of the grey level at each slider value. It grows with every step,
// is nothing at 0, and reaches white only at the row's end, so the whole row
// steers.
TEST_F(ColourPreview, TheBrightnessRowLiftsAMidGreyEvenlyUpToWhiteAtItsEnd) {
    showStill([](int) { return kGrey; });
    const int before = shown().red();
    ASSERT_LE(std::abs(before - 128), 2);
    const struct {
        int value;
        int change;
    } steps[] = {
        {0, 0},   {1, 1},   {11, 14}, {22, 28},  {24, 31},  {33, 43},  {44, 57},
        {54, 70}, {66, 85}, {77, 99}, {88, 113}, {98, 126}, {99, 127},
    };
    int last = -1;
    for (const auto& step : steps) {
        mSliders[0]->setValue(step.value);
        const QColor grey = shown();
        const int change = grey.red() - before;
        EXPECT_NEAR(change, step.change, 3) << step.value << " " << text(grey);
        EXPECT_EQ(grey.green(), grey.red()) << "every channel alike";
        EXPECT_GT(change, last) << step.value << ": each step brightens";
        if (step.value < 98) {
            EXPECT_LT(grey.red(), 250) << step.value << ": not white before the end";
        }
        last = change;
    }
}
