// The media clip's colour page, read back from the clip's colour adjustment.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "Render/Edit/KYZUGenericEffect.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/AssetColorSettingPanel.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kTemperatureRow = 7;
constexpr int kHueRow = 8;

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

TEST_F(AssetColorPage, AClipWithoutValuesShowsNineZeros) {
    ASSERT_EQ(mSliders.size(), 9);
    mPage.updateParamToModel();
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(mSliders[row]->value(), 0) << row;
        EXPECT_EQ(label(row), "0") << row;
        EXPECT_EQ(mSliders[row]->maximum(), 99) << row;
    }
}

TEST_F(AssetColorPage, TheHueRowWritesHueAndTheTemperatureRowNothingTheEngineKnows) {
    QSignalSpy changes(&mPage, &ScrollSettingPanel::signal_ValueChangged);
    mSliders[kHueRow]->setValue(99);
    EXPECT_FLOAT_EQ(attribute(*mMedia, "hue"), 0.99f);
    EXPECT_EQ(mMedia->colorEffect()->genericType(), 0);
    mSliders[kHueRow]->setValue(0);
    EXPECT_FLOAT_EQ(attribute(*mMedia, "hue"), 0.0f);

    const QString engineBefore = engine();
    mSliders[kTemperatureRow]->setValue(50);
    EXPECT_EQ(engine(), engineBefore) << "the colour adjustment has no colour temperature";
    EXPECT_EQ(changes.count(), 3) << "each move is announced, written or not";
    mPage.updateParamToModel();
    EXPECT_EQ(mSliders[kTemperatureRow]->value(), 0);
    EXPECT_EQ(label(kTemperatureRow), "0");
}

TEST_F(AssetColorPage, AValueAboveTheRangeShowsTheSliderAtItsEndAndTheNumberInTheLabel) {
    mMedia->setColorValue(0, 150);
    ASSERT_FLOAT_EQ(attribute(*mMedia, "brightness"), 1.5f);
    mPage.updateParamToModel();
    EXPECT_EQ(mSliders[0]->value(), 99);
    EXPECT_EQ(label(0), "150");
}
