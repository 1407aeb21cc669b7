// The resource column with the clips' setting containers: which page index
// shows and refreshes which container, and the redraw after a page's edit.
#include <gtest/gtest.h>

#include <QStackedWidget>

#include "editor/app/MainWidget.h"
#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/helper/TrackContentType.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/settings/AudioEditSettingPanel.h"
#include "editor/settings/AudioSettingPanel.h"
#include "editor/settings/EffectSettingPanel.h"
#include "editor/settings/FilterSettingPanel.h"
#include "editor/settings/StickerEditSettingPanel.h"
#include "editor/settings/StickerSettingPanel.h"
#include "editor/settings/TextSettingPanel.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

class SettingColumn : public kytest::ClipKindsFixture {
protected:
    EachGroupWidget& host() { return *mWindow->mainWidget()->resourceColumn(); }
    // The cast gives null when the current widget is of another type, so a test checks in one step
    // that a container is shown and that it is the right one.
    template <class Panel>
    Panel* shown() {
        return dynamic_cast<Panel*>(host().stack()->currentWidget());
    }
};

TEST_F(SettingColumn, TheClipPagesShowTheirContainersAfterTheLibraryPanels) {
    // The number given to setCurrentPanel is a page number and not an index into the stack. Page
    // 10 shows the text container, which sits at index 9, and page 9 shows the audio container at
    // index 12. Page 8 happens to match its index, so it must not be taken as the rule.
    ASSERT_EQ(host().stack()->count(), 15);
    EXPECT_TRUE(dynamic_cast<StickerSettingPanel*>(host().stack()->widget(8)));
    EXPECT_TRUE(dynamic_cast<TextSettingPanel*>(host().stack()->widget(9)));
    EXPECT_TRUE(dynamic_cast<FilterSettingPanel*>(host().stack()->widget(10)));
    EXPECT_TRUE(dynamic_cast<AudioSettingPanel*>(host().stack()->widget(12)));
    EXPECT_TRUE(dynamic_cast<EffectSettingPanel*>(host().stack()->widget(13)));
    host().setCurrentPanel(8);
    EXPECT_NE(shown<StickerSettingPanel>(), nullptr);
    host().setCurrentPanel(10);
    EXPECT_NE(shown<TextSettingPanel>(), nullptr);
    host().setCurrentPanel(11);
    EXPECT_NE(shown<FilterSettingPanel>(), nullptr);
    host().setCurrentPanel(12);
    EXPECT_NE(shown<EffectSettingPanel>(), nullptr);
    host().setCurrentPanel(9);
    EXPECT_NE(shown<AudioSettingPanel>(), nullptr);
}

TEST_F(SettingColumn, TheAudioContainerIsRefreshedWhenShownAndAgainUntilAnotherPageIsSet) {
    AudioTrackItemModel& audio = modelOf<AudioTrackItemModel>(TrackContentAudio);
    select(clip(TrackContentAudio));
    // The volume is set before the container is shown, so a slider at 30 proves that showing the
    // page also refreshes it.
    audio.setVolume(30);
    host().setCurrentPanel(9);
    AudioSettingPanel* container = shown<AudioSettingPanel>();
    ASSERT_NE(container, nullptr);
    QSlider* volume = kytest::slidersOf(*container->editPage()).at(0);
    EXPECT_EQ(volume->value(), 30);
    // The model is changed without the page knowing, and the slider can reach 60 through the
    // refresh call alone.
    audio.setVolume(60);
    host().refreshCurrentPanel();
    EXPECT_EQ(volume->value(), 60);
    for (int page : {11, 12}) {
        // Going back to page 9 first makes the audio container the refreshed one again, with its
        // slider read at 60, before the other page takes over.
        host().setCurrentPanel(9);
        host().setCurrentPanel(page);
        audio.setVolume(20);
        host().refreshCurrentPanel();
        // The model says 20 by now, but the refresh goes to the page set last, so the audio slider
        // keeps its old 60.
        EXPECT_EQ(volume->value(), 60) << page;
        // Puts the model back, or the second pass would load 20 on returning to page 9 and the
        // check for 60 would fail.
        audio.setVolume(60);
    }
}

TEST_F(SettingColumn, AStickerPageEditRedrawsOncePausesOnceAndRefreshesTheCanvasEditorOnce) {
    select(clip(TrackContentSticker));
    host().setCurrentPanel(8);
    StickerSettingPanel* container = shown<StickerSettingPanel>();
    ASSERT_NE(container, nullptr);
    QSlider* opacity = kytest::slidersOf(*container->editPage()).at(2);
    ASSERT_EQ(canvas().editMode(), 1) << "the sticker's frame shows on the canvas";
    // The sticker is moved while the canvas still holds its old frame. An opacity edit does not
    // move anything itself, so a changed frame afterwards can come only from the canvas reading
    // the model again.
    const QRectF stale =
        moveBehindCanvas(modelOf<StickerTrackItemModel>(TrackContentSticker), QPointF(40, 30));
    // Cleared after the set-up, so that the counts below hold just what the slider's edit causes.
    kytest::StandInCalls::clear();
    opacity->setValue(55);
    EXPECT_EQ(redraws(), 1);
    EXPECT_EQ(pauses(), 1);
    EXPECT_NE(canvas().controllerObject()->boundingRect(), stale) << "the canvas's frame was read again";
}
