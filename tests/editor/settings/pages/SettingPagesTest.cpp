// What every setting page of a clip shares: it acts on the selected clip of
// its own kind only, and a refresh only shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QSignalSpy>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/AssetAnimationSettingPanel.h"
#include "editor/settings/AssetColorSettingPanel.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/AssetEffectSettingPanel.h"
#include "editor/settings/AssetFilterSettingPanel.h"
#include "editor/settings/AssetMaskSettingPanel.h"
#include "editor/settings/AudioEditSettingPanel.h"
#include "editor/settings/EffectChangedSettingPanel.h"
#include "editor/settings/EffectEditSettingPanel.h"
#include "editor/settings/FilterChangedSettingPanel.h"
#include "editor/settings/FilterEditSettingPanel.h"
#include "editor/settings/StickerAnimationSettingPanel.h"
#include "editor/settings/StickerEditSettingPanel.h"
#include "editor/settings/TextAnimationSettingPanel.h"
#include "editor/settings/TextBubbleSettingPanel.h"
#include "editor/settings/TextEditSettingPanel.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// One row of the table below: kind is the one selection the page may answer to, and name goes into
// the failure messages. The page that make returns belongs to the caller, who has to delete it.
struct PageCase {
    const char* name;
    int kind;
    std::function<ScrollSettingPanel*(const FontDataCache*)> make;
};

// Serves the pages that can be built without arguments; the font table is accepted and ignored, so
// that all rows share one signature.
template <class Page>
PageCase pageOf(const char* name, int kind) {
    return {name, kind, [](const FontDataCache*) { return new Page; }};
}

// The text edit page is written out because it takes the font table in its constructor. The table
// is walked in full by the test, so a new page is covered by adding a row with the kind it edits.
const PageCase kPages[] = {
    pageOf<AssetEditSettingPanel>("media edit", TrackContentMedia),
    pageOf<StickerEditSettingPanel>("sticker edit", TrackContentSticker),
    pageOf<AudioEditSettingPanel>("audio edit", TrackContentAudio),
    pageOf<EffectEditSettingPanel>("effect edit", TrackContentEffect),
    pageOf<FilterEditSettingPanel>("filter edit", TrackContentFilter),
    {"text edit", TrackContentText,
     [](const FontDataCache* fonts) { return new TextEditSettingPanel(nullptr, fonts); }},
    pageOf<AssetColorSettingPanel>("media colour", TrackContentMedia),
    pageOf<AssetMaskSettingPanel>("media mask", TrackContentMedia),
    pageOf<AssetAnimationSettingPanel>("media animation", TrackContentMedia),
    pageOf<StickerAnimationSettingPanel>("sticker animation", TrackContentSticker),
    pageOf<TextAnimationSettingPanel>("text animation", TrackContentText),
    pageOf<AssetFilterSettingPanel>("media filter", TrackContentMedia),
    pageOf<AssetEffectSettingPanel>("media effect", TrackContentMedia),
    pageOf<FilterChangedSettingPanel>("filter change", TrackContentFilter),
    pageOf<EffectChangedSettingPanel>("effect change", TrackContentEffect),
    pageOf<TextBubbleSettingPanel>("text bubble", TrackContentText),
};

// The 0 stands for a selection of no kind, and the test creates no clip for it. Each page has one
// kind of its own, so it meets the other six of these seven entries as foreign selections.
const int kSelections[] = {0,
                           TrackContentMedia,
                           TrackContentAudio,
                           TrackContentText,
                           TrackContentFilter,
                           TrackContentEffect,
                           TrackContentSticker};

}  // namespace

using SettingPages = kytest::ClipKindsFixture;

TEST_F(SettingPages, APageActsOnItsOwnKindOnlyAndARefreshOnlyShows) {
    // One clip of every kind exists from the start, so an edit that went to the wrong clip would
    // have something to change and would show in the dump.
    for (int kind : kSelections) {
        if (kind) clip(kind);
    }
    // The colour adjustment comes with the first read of a colour: as after
    // any colour edit, the clip has one.
    modelOf<AssetTrackItemModel>(TrackContentMedia).colorEffect();
    // Declared outside the loop so that the table outlives the pages built on it, which are
    // deleted at the end of each pass.
    const kytest::PageFonts fonts;
    // Answers a colour request at once with red. This lets every control be worked without a
    // dialog waiting for a user, and gives a wrongly aimed colour edit a definite value to write.
    kytest::AnsweringColorDialog red(Qt::red);
    for (const PageCase& page : kPages) {
        std::unique_ptr<ScrollSettingPanel> widget(page.make(fonts.table()));
        widget->setColorDialog(&red);
        widget->show();
        QSignalSpy changes(widget.get(), &ScrollSettingPanel::signal_ValueChangged);
        for (int kind : kSelections) {
            if (kind == page.kind) continue;
            const std::string what = std::string(page.name) + " with selection kind " + std::to_string(kind);
            selectKind(kind);
            // Both states are taken after the selection, which may itself change what the canvas
            // shows, so a difference below can come only from the controls.
            const QString engineBefore = engine();
            const QString canvasBefore = canvasState();
            kytest::changeEveryControl(*widget);
            EXPECT_EQ(engine(), engineBefore) << what;
            EXPECT_EQ(canvasState(), canvasBefore) << what;
            // The controls now stand where the edits left them. The refresh must leave them there,
            // since the selected clip is not one this page may read.
            const QString shown = kytest::controlsState(*widget);
            widget->updateParamToModel();
            EXPECT_EQ(kytest::controlsState(*widget), shown) << what;
        }
        // Waits 30 ms for a late signal, because an edit can be announced by a timer: the text
        // page's signal follows ten milliseconds after a commit. The wait reports new signals
        // alone, so the count below also catches any that came earlier.
        EXPECT_FALSE(changes.wait(30)) << page.name << ": nothing comes later either";
        EXPECT_EQ(changes.count(), 0) << page.name;

        // The controls still hold the values forced on them above. The first refresh for the
        // page's own kind therefore really has to move them, and a control that wrote its value
        // while being loaded would change the engine's dump.
        selectKind(page.kind);
        const QString engineBefore = engine();
        const QString canvasBefore = canvasState();
        widget->updateParamToModel();
        EXPECT_EQ(engine(), engineBefore) << page.name;
        // Taken after the first refresh, which may well move the controls. The second one has to
        // find nothing left to change, or the page does not settle on what it shows.
        const QString shown = kytest::controlsState(*widget);
        widget->updateParamToModel();
        EXPECT_EQ(kytest::controlsState(*widget), shown) << page.name;
        EXPECT_EQ(changes.count(), 0) << page.name;
        EXPECT_EQ(canvasState(), canvasBefore) << page.name;
    }
}
