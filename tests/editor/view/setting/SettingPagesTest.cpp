// What every setting page of a clip shares: it acts on the selected clip of
// its own kind only, and a refresh only shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QSignalSpy>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/view/AssetAnimationSettingPanel.h"
#include "editor/view/AssetColorSettingPanel.h"
#include "editor/view/AssetEditSettingPanel.h"
#include "editor/view/AssetEffectSettingPanel.h"
#include "editor/view/AssetFilterSettingPanel.h"
#include "editor/view/AssetMaskSettingPanel.h"
#include "editor/view/AudioEditSettingPanel.h"
#include "editor/view/EffectChangedSettingPanel.h"
#include "editor/view/EffectEditSettingPanel.h"
#include "editor/view/FilterChangedSettingPanel.h"
#include "editor/view/FilterEditSettingPanel.h"
#include "editor/view/StickerAnimationSettingPanel.h"
#include "editor/view/StickerEditSettingPanel.h"
#include "editor/view/TextAnimationSettingPanel.h"
#include "editor/view/TextBubbleSettingPanel.h"
#include "editor/view/TextEditSettingPanel.h"
#include "tests/editor/view/setting/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// One row of the test's table: the name for failure messages, the clip kind the page belongs to,
// and a factory. The factory returns a new page without a parent, so the caller must take
// ownership.
struct PageCase {
    const char* name;
    int kind;
    std::function<ScrollSettingPanel*(const FontDataCache*)> make;
};

// Serves the pages that can be built without arguments; the font table is ignored. A page that
// needs the fonts writes out its own factory, as the text edit row does.
template <class Page>
PageCase pageOf(const char* name, int kind) {
    return {name, kind, [](const FontDataCache*) { return new Page; }};
}

// The kind in each row decides which selection is the page's own: the test skips it in the round
// of foreign selections and uses it for the refresh checks afterwards. A wrong kind here would
// make the test expect a page to ignore its own clip.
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

// The 0 stands beside the six clip kinds as a selection for which no clip is made, and it is
// foreign to every page.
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
    for (int kind : kSelections) {
        // Clips of all six kinds are asked for before anything is compared, so under a foreign
        // selection the page's own kind still has a clip that it could wrongly change.
        if (kind) clip(kind);
    }
    // The colour adjustment comes with the first read of a colour: as after
    // any colour edit, the clip has one.
    modelOf<AssetTrackItemModel>(TrackContentMedia).colorEffect();
    const kytest::PageFonts fonts;
    // Declared outside the loop, as are the fonts, so both outlive each page that is handed a
    // pointer to them.
    kytest::AnsweringColorDialog red(Qt::red);
    for (const PageCase& page : kPages) {
        std::unique_ptr<ScrollSettingPanel> widget(page.make(fonts.table()));
        widget->setColorDialog(&red);
        widget->show();
        // Created after the page and therefore destroyed before it. It keeps counting through both
        // halves of the loop body and is never cleared.
        QSignalSpy changes(widget.get(), &ScrollSettingPanel::signal_ValueChangged);
        for (int kind : kSelections) {
            if (kind == page.kind) continue;
            const std::string what = std::string(page.name) + " with selection kind " + std::to_string(kind);
            selectKind(kind);
            // Taken after the selection has changed, so that only what the controls do can make a
            // difference.
            const QString engineBefore = engine();
            kytest::changeEveryControl(*widget);
            EXPECT_EQ(engine(), engineBefore) << what;
            EXPECT_EQ(canvasCalls(), 0) << what;
            // Read after the controls were changed: a refresh under a foreign selection must leave
            // even these altered values standing, not reset them or load another clip's.
            const QString shown = kytest::controlsState(*widget);
            widget->updateParamToModel();
            EXPECT_EQ(kytest::controlsState(*widget), shown) << what;
        }
        // Runs the event loop for up to 30 milliseconds, which catches a signal sent by a timer or
        // a queued call after the direct checks have passed.
        EXPECT_FALSE(changes.wait(30)) << page.name << ": nothing comes later either";
        EXPECT_EQ(changes.count(), 0) << page.name;

        // From here the page has a clip of its own kind. The first refresh may alter the controls,
        // since it loads that clip's values, so only the engine state is compared.
        selectKind(page.kind);
        const QString engineBefore = engine();
        widget->updateParamToModel();
        EXPECT_EQ(engine(), engineBefore) << page.name;
        // With the clip's values loaded, a second refresh has nothing left to alter, so the
        // controls must read the same before and after it.
        const QString shown = kytest::controlsState(*widget);
        widget->updateParamToModel();
        EXPECT_EQ(kytest::controlsState(*widget), shown) << page.name;
        // Still zero over the page's whole life: setting controls from the model must not be
        // reported as an edit.
        EXPECT_EQ(changes.count(), 0) << page.name;
        EXPECT_EQ(canvasCalls(), 0) << page.name;
    }
}
