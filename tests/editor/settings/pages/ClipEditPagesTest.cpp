// The edit pages of media, sticker, audio, effect and filter clips, read
// back from the engine's tracks and effects.
#include <gtest/gtest.h>

#include <vector>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/AudioEditSettingPanel.h"
#include "editor/settings/EffectEditSettingPanel.h"
#include "editor/settings/FilterEditSettingPanel.h"
#include "editor/settings/StickerEditSettingPanel.h"
#include "editor/widgets/CPushButton.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// The captions of the page's rows, top to bottom.
QStringList rowCaptions(ScrollSettingPanel& page) {
    // An entry of the content layout that is no row layout, such as a stretch, gives the
    // placeholder instead of being left out, so an unexpected extra entry fails the list
    // comparison. A row must hold at least one item, because its first item is dereferenced
    // unchecked.
    QStringList captions;
    QVBoxLayout* content = page.contentLayout();
    for (int i = 0; i < content->count(); ++i) {
        QLayout* row = content->itemAt(i)->layout();
        auto* caption = row ? qobject_cast<QLabel*>(row->itemAt(0)->widget()) : nullptr;
        captions << (caption ? caption->text() : QStringLiteral("<no caption>"));
    }
    return captions;
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A slider without a label yields text that no expectation matches, so the comparison fails with a
// readable value instead of a null dereference.
QString labelOf(ScrollSettingPanel& page, QAbstractSlider* slider) {
    QLabel* label = page.labelForSlider(slider);
    return label ? label->text() : QStringLiteral("<no label>");
}

// The four buttons of the rotate row: left, right, vertical, horizontal.
QList<CPushButton*> rotateButtons(ScrollSettingPanel& page) {
    // The rotate row has to stay the first entry of the content layout. The cast drops the row's
    // caption, so indexes 0 to 3 count buttons and follow their order in the layout.
    QLayout* row = page.contentLayout()->itemAt(0)->layout();
    QList<CPushButton*> buttons;
    for (int i = 0; i < row->count(); ++i) {
        if (auto* button = qobject_cast<CPushButton*>(row->itemAt(i)->widget())) buttons << button;
    }
    return buttons;
}

}  // namespace

class ClipEditPages : public kytest::ClipKindsFixture {
protected:
    // The page's sliders in row order.
    static QList<QSlider*> sliders(ScrollSettingPanel& page) { return kytest::slidersOf(page); }
};

// The page works on the selected clip, so each kind of write is checked on that clip's engine
// track. Changes to the picture are counted as redraws, while the sound is checked apart at the
// end because it must cause none.
TEST_F(ClipEditPages, TheMediaPageWritesTheClipsTrackAndSound) {
    AssetEditSettingPanel page;
    redrawOnChange(page);
    auto& media = modelOf<AssetTrackItemModel>(TrackContentMedia);
    select(clip(TrackContentMedia));
    page.updateParamToModel();
    ASSERT_EQ(rowCaptions(page), QStringList({u("旋转设置"), u("缩    放"), u("旋    转"), u("位    移"),
                                              u("透 明 度"), u("音    量")}));
    const QList<QSlider*> s = sliders(page);
    ASSERT_EQ(s.size(), 4);
    QSlider* scale = s[0];
    QSlider* rotation = s[1];
    QSlider* opacity = s[2];
    QSlider* volume = s[3];
    // The slider counts percent: 320 / 64 and 180 / 36 are both 5, which shows as 500.
    EXPECT_EQ(scale->value(), 500) << "a new 64 x 36 clip fills the 320 x 180 project";
    EXPECT_EQ(opacity->value(), 100);
    EXPECT_EQ(volume->value(), 100) << "a new clip takes its row's volume";
    KYEdit::KYZUMediaTrack& track = *media.mediaTrack();

    opacity->setValue(55);
    EXPECT_FLOAT_EQ(track.opacity(), 0.55f);
    // Zero is a legal scale, and the single slider writes both axes.
    scale->setValue(0);
    EXPECT_FLOAT_EQ(track.scale().x, 0.0f);
    EXPECT_FLOAT_EQ(track.scale().y, 0.0f);
    rotation->setValue(300);
    // Button 1 turns right by 90 degrees, so the track goes from 300 to 390. The click writes to
    // the track without moving the slider.
    QTest::mouseClick(rotateButtons(page)[1], Qt::LeftButton);
    EXPECT_FLOAT_EQ(track.rotation(), 390.0f) << "not wrapped";
    EXPECT_EQ(rotation->value(), 300) << "the slider waits for a refresh";
    page.updateParamToModel();
    // The slider stops at 360 while its label tells the track's real angle. The refresh must not
    // write the 360 back, and the redraw count further down would also show such a write.
    EXPECT_EQ(rotation->value(), 360);
    EXPECT_EQ(labelOf(page, rotation), u("390°"));

    auto* x = page.findChildren<QDoubleSpinBox*>().at(0);
    struct Typed {
        double value;
        double x;
    };
    // Whole pixels of the clip's centre from the 320 x 180 canvas's centre.
    for (const Typed& typed : {Typed{12.7, 12.0}, Typed{-0.5, 0.0}}) {
        // The typed value is cut toward zero: 12.7 gives 12 where rounding would give 13, and -0.5
        // gives 0 where flooring would give -1. The track keeps its position from the canvas's
        // left edge, so the centre's 160 is subtracted first.
        x->setValue(typed.value);
        EXPECT_DOUBLE_EQ(track.position().x - 160.0, typed.x) << typed.value;
    }
    // The two refreshes in between add nothing to the count, so reading the clip into the controls
    // does not pass for a user's change.
    EXPECT_EQ(redraws(), 6) << "opacity, scale, rotation, rotate right, two positions";

    // The counts restart here, so the zeros below speak of the volume change alone.
    StandInCalls::clear();
    volume->setValue(30);
    ASSERT_NE(track.audio(), nullptr);
    EXPECT_FLOAT_EQ(track.audio()->volume(), 0.3f);
    EXPECT_EQ(redraws(), 0);
    EXPECT_EQ(pauses(), 0);
}

// Two things are checked per click: the engine's flag and the canvas's frame. A flip leaves the
// clip's outline as it is, so the clip is also moved before each click to make a fresh reading of
// the frame visible.
TEST_F(ClipEditPages, AFlipPressedTwiceGivesTheStartBackWithARedrawEach) {
    AssetEditSettingPanel page;
    redrawOnChange(page);
    AssetTrackItemModel& media = modelOf<AssetTrackItemModel>(TrackContentMedia);
    KYEdit::KYZURenderTrack& track = *media.track();
    select(clip(TrackContentMedia));
    ASSERT_EQ(canvas().editMode(), 1) << "the clip's frame shows on the canvas";
    const QList<CPushButton*> buttons = rotateButtons(page);
    ASSERT_EQ(buttons.size(), 4);
    // The flag is the one the button must toggle, and the other is the one it must leave alone,
    // which catches two buttons wired the wrong way round.
    struct Flip {
        CPushButton* button;
        bool (KYEdit::KYZURenderTrack::*flag)();
        bool (KYEdit::KYZURenderTrack::*other)();
    };
    for (const Flip& flip : {Flip{buttons[3], &KYEdit::KYZURenderTrack::isHorizontalFlip,
                                  &KYEdit::KYZURenderTrack::isVerticalFlip},
                             Flip{buttons[2], &KYEdit::KYZURenderTrack::isVerticalFlip,
                                  &KYEdit::KYZURenderTrack::isHorizontalFlip}}) {
        StandInCalls::clear();
        // The rectangle kept here is the frame from before the click. If the canvas does not read
        // the clip again, its bounding rectangle still equals it.
        QRectF stale = moveBehindCanvas(media, QPointF(40, 30));
        QTest::mouseClick(flip.button, Qt::LeftButton);
        EXPECT_TRUE((track.*flip.flag)());
        EXPECT_FALSE((track.*flip.other)());
        EXPECT_NE(canvas().controllerObject()->boundingRect(), stale) << "the canvas's frame was read again";
        // The second move goes to a different point, since without it the frame would already be
        // up to date and the second click could not show a new reading.
        stale = moveBehindCanvas(media, QPointF(0, 0));
        QTest::mouseClick(flip.button, Qt::LeftButton);
        EXPECT_FALSE((track.*flip.flag)());
        // The count was cleared at the start of the round, so two clicks must give exactly two
        // redraws. The second click also leaves the track unflipped for the next button.
        EXPECT_EQ(redraws(), 2);
        EXPECT_NE(canvas().controllerObject()->boundingRect(), stale) << "and again";
    }
}

TEST_F(ClipEditPages, TheStickerPageHasTheMediaPagesTransformRowsWithoutVolume) {
    StickerEditSettingPanel page;
    auto& sticker = modelOf<StickerTrackItemModel>(TrackContentSticker);
    select(clip(TrackContentSticker));
    page.updateParamToModel();
    EXPECT_EQ(rowCaptions(page),
              QStringList({u("旋转设置"), u("缩    放"), u("旋    转"), u("位    移"), u("透 明 度")}));
    // The page's own signal is counted here, without a redraw connected to it: one for the slider
    // and one for the button.
    QSignalSpy changes(&page, &ScrollSettingPanel::signal_ValueChangged);
    sliders(page)[2]->setValue(40);
    EXPECT_FLOAT_EQ(sticker.track()->opacity(), 0.4f);
    QTest::mouseClick(rotateButtons(page)[0], Qt::LeftButton);
    // A left turn from 0 gives -90 and not 270, so the angle is left unwrapped below zero too.
    EXPECT_FLOAT_EQ(sticker.track()->rotation(), -90.0f);
    EXPECT_EQ(changes.count(), 2);
}

// The fade sliders count tenths of a second, and their range depends on the selected clip's
// length, so it has to be set anew at each refresh.
TEST_F(ClipEditPages, FadesRangeOverThreeTenthsOfTheClipAndShowOneDecimal) {
    AudioEditSettingPanel page;
    redrawOnChange(page);
    TrackControllerItem* longTone = clip(TrackContentAudio);
    TrackControllerItem* shortTone = addClip(TrackContentAudio, 0, 8, fixture("page_tone_0_3s.wav"));
    const QList<QSlider*> s = sliders(page);
    ASSERT_EQ(s.size(), 3);
    QSlider* volume = s[0];
    QSlider* fadeIn = s[1];
    QSlider* fadeOut = s[2];

    // The short clip comes first so that the range has to grow again from 0. Three tenths of 0.3 s
    // are 0.09 s, less than one slider step, which leaves a maximum of 0.
    select(shortTone);
    page.updateParamToModel();
    EXPECT_EQ(fadeIn->maximum(), 0);
    EXPECT_EQ(fadeOut->maximum(), 0);
    select(longTone);
    page.updateParamToModel();
    EXPECT_EQ(fadeIn->minimum(), 0);
    // 30 steps are 3.0 s, three tenths of a 10 s clip.
    EXPECT_EQ(fadeIn->maximum(), 30);
    EXPECT_EQ(fadeOut->maximum(), 30);

    auto& tone = *dynamic_cast<AudioTrackItemModel*>(longTone->itemModel());
    fadeIn->setValue(15);
    EXPECT_DOUBLE_EQ(tone.audioTrack()->fadeIn(), 1.5);
    EXPECT_EQ(labelOf(page, fadeIn), "1.5s");
    fadeOut->setValue(20);
    EXPECT_DOUBLE_EQ(tone.audioTrack()->fadeOut(), 2.0);
    EXPECT_EQ(labelOf(page, fadeOut), "2.0s");
    volume->setValue(30);
    EXPECT_FLOAT_EQ(tone.audioTrack()->volume(), 0.3f);
    // Two fades and one volume change make three. The two refreshes before them add nothing.
    EXPECT_EQ(redraws(), 3) << "the audio page's volume redraws, unlike the media page's";

    // The sliders go to 0 first, so the values expected below must come from the model. The model
    // takes seconds, and 1.5 s comes back as step 15.
    fadeIn->setValue(0);
    fadeOut->setValue(0);
    page.updateParamToModel();
    tone.setFadeInDuration(1.5);
    tone.setFadeOutDuration(2.0);
    page.updateParamToModel();
    EXPECT_EQ(fadeIn->value(), 15);
    EXPECT_EQ(labelOf(page, fadeIn), "1.5s");
    EXPECT_EQ(fadeOut->value(), 20);
    EXPECT_EQ(labelOf(page, fadeOut), "2.0s");
}

// An effect or filter clip has no picture of its own here: its value is looked up on the media
// tracks it covers. Both media clips are set up before the pages write, so one slider change has
// two tracks to reach.
TEST_F(ClipEditPages, EffectSpeedAndFilterStrengthReachEveryCoveredClip) {
    AssetTrackItemModel* covered[] = {
        &modelOf<AssetTrackItemModel>(TrackContentMedia),
        dynamic_cast<AssetTrackItemModel*>(addClip(TrackContentMedia, 50, 100)->itemModel())};
    EffectEditSettingPanel effectPage;
    FilterEditSettingPanel filterPage;
    QSlider* speed = sliders(effectPage)[0];
    QSlider* strength = sliders(filterPage)[0];
    // The lower end keeps the speed above zero, while a filter may go down to no strength at all.
    EXPECT_EQ(speed->minimum(), 10);
    EXPECT_EQ(speed->maximum(), 300);
    EXPECT_EQ(strength->minimum(), 0);
    EXPECT_EQ(strength->maximum(), 100);

    select(clip(TrackContentEffect));
    effectPage.updateParamToModel();
    EXPECT_EQ(speed->value(), 100);
    EXPECT_EQ(labelOf(effectPage, speed), "100%");
    speed->setValue(150);
    // The filter clip is selected before its page is read, as the selection still stood on the
    // effect clip.
    select(clip(TrackContentFilter));
    filterPage.updateParamToModel();
    EXPECT_EQ(strength->value(), 100);
    EXPECT_EQ(labelOf(filterPage, strength), "100%");
    strength->setValue(40);

    for (AssetTrackItemModel* media : covered) {
        std::vector<KYEdit::KYZUVideoEffect*> effects;
        media->mediaTrack()->videoEffects(effects);
        // Exactly one effect must hang on each track, so a change may not add a second one beside
        // the first. The fatal check also guards the index below, where 150 percent reads as a
        // speed of 1.5.
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_FLOAT_EQ(effects[0]->speed(), 1.5f);
        std::vector<KYEdit::KYZUFilterEffect*> filters;
        media->mediaTrack()->filterEffects(filters);
        ASSERT_EQ(filters.size(), 1u);
        EXPECT_FLOAT_EQ(filters[0]->alpha(), 0.4f);
    }
}
