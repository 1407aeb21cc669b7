// The text clip's edit page, read back from the engine's text track.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include "Render/Edit/KYZUTextTrack.h"
#include "editor/canvas/EditorTransformObject.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/settings/TextEditSettingPanel.h"
#include "editor/widgets/CFontComboBox.h"
#include "editor/widgets/CInputTextEdit.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CateSelectorWidget.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"
#include "tests/support/editor/PlayerHarness.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// Turns the Chinese family names below from the source's UTF-8 bytes into Qt strings.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

// The page works on the table inside mFonts. The members are declared in that order so that the
// page is destroyed before the fonts it was given.
class TextEditPage : public kytest::ClipKindsFixture {
protected:
    void SetUp() override {
        kytest::ClipKindsFixture::SetUp();
        // A skip in the base's set-up does not stop this function by itself; without the return
        // the lines below would run on a project that was not set up.
        if (IsSkipped()) return;
        mPage = std::make_unique<TextEditSettingPanel>(nullptr, mFonts.table());
        redrawOnChange(*mPage);
        mText = &modelOf<TextTrackItemModel>(TrackContentText);
        select(clip(TrackContentText));
        // Loads the clip into the controls, as the page reads nothing by itself. The log is
        // cleared after it, so redraws() starts at zero in every test.
        mPage->updateParamToModel();
        StandInCalls::clear();
    }
    void TearDown() override {
        // The page goes before the base takes down the project it works on. After a skipped set-up
        // the pointer is null and the reset does nothing.
        mPage.reset();
        kytest::ClipKindsFixture::TearDown();
    }

    CInputTextEdit& field() { return *mPage->findChild<CInputTextEdit*>(); }
    // Selectors are told apart by their order among the page's children: 0 is the alignment and 1
    // the direction. Changing the order in which the page creates them changes what the tests
    // click.
    CateSelectorWidget& selector(int which) { return *mPage->findChildren<CateSelectorWidget*>().at(which); }
    QList<CPushButton*> buttonsOf(CateSelectorWidget& selector) {
        return selector.findChildren<CPushButton*>();
    }
    // The swatches of the text and the outline colour.
    CPushButton& swatch(int which) {
        QList<CPushButton*> swatches;
        for (CPushButton* button : mPage->findChildren<CPushButton*>()) {
            // The swatches are recognised by their size of 60 x 30, the text's first and the
            // outline's second. Another button of that size, or a resized swatch, would shift or
            // empty this list.
            if (button->size() == QSize(60, 30)) swatches << button;
        }
        return *swatches.at(which);
    }
    KYEdit::KYZUTextTrack& track() { return *mText->textTrack(); }

    kytest::PageFonts mFonts;
    std::unique_ptr<TextEditSettingPanel> mPage;
    TextTrackItemModel* mText = nullptr;
};

TEST_F(TextEditPage, TheTextCommitsOnEnterAndTheRedrawFollowsTenMillisecondsLater) {
    QSignalSpy changes(mPage.get(), &ScrollSettingPanel::signal_ValueChangged);
    const QString before = mText->text();
    // Empties the field without committing, so that the typed words are not added to the clip's
    // present text.
    field().setPlainTextSilently(QString());
    QTest::keyClicks(&field(), "typed");
    // Sent straight to the field, so the check does not depend on the test window really having
    // the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field(), &focusOut);
    EXPECT_EQ(mText->text(), before) << "typing and leaving the field commit nothing";

    field().setPlainTextSilently(QString());
    QTest::keyClicks(&field(), "a");
    // Return with Ctrl breaks the line instead of committing, which is where the newline in the
    // stored "a\nb" comes from. The plain Return further down commits.
    QTest::keyClick(&field(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(&field(), "b");
    EXPECT_EQ(mText->text(), before);
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_EQ(QString::fromStdString(track().content()), "a\nb");
    EXPECT_EQ(changes.count(), 0) << "not before the timer";
    EXPECT_EQ(redraws(), 0);
    // The text is already in the engine; what is awaited is the page's delayed signal. The 1000 ms
    // are an upper limit, as the wait ends with the first signal.
    ASSERT_TRUE(changes.wait(1000));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(redraws(), 1);
}

TEST_F(TextEditPage, AlignmentButtonsStoreLeftCentreRightAsZeroTwoOne) {
    QList<CPushButton*> buttons = buttonsOf(selector(0));
    ASSERT_EQ(buttons.size(), 3);
    // The stored codes do not follow the buttons: the second button, centre, stores 2 and the
    // third, right, stores 1.
    const int codes[] = {0, 2, 1};
    for (int button = 0; button < 3; ++button) {
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        EXPECT_EQ(track().alignment(), codes[button]) << "button " << button;
    }
    struct Stored {
        int code;
        int checked;
    };
    // The way back undoes the same swap, so code 2 checks button 1 and code 1 checks button 2. An
    // unknown code such as 5 checks the last button.
    for (const Stored& stored : {Stored{0, 0}, Stored{2, 1}, Stored{1, 2}, Stored{5, 2}}) {
        mText->setAlignment(stored.code);
        mPage->updateParamToModel();
        EXPECT_EQ(selector(0).currentCate(), stored.checked) << "code " << stored.code;
    }
    // The three clicks account for all the redraws; the four refreshes add none.
    EXPECT_EQ(redraws(), 3);
}

TEST_F(TextEditPage, AVerticalClipChecksTheSecondDirectionWithoutAWrite) {
    QSignalSpy changes(mPage.get(), &ScrollSettingPanel::signal_ValueChangged);
    mText->setVertical(1);
    // Taken after the model was made vertical, so an equal dump later means that checking the
    // button during the refresh wrote nothing back.
    const QString engineBefore = engine();
    mPage->updateParamToModel();
    EXPECT_EQ(selector(1).currentCate(), 1);
    EXPECT_EQ(engine(), engineBefore);
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseClick(buttonsOf(selector(1))[0], Qt::LeftButton);
    EXPECT_EQ(track().direction(), 0);
}

TEST_F(TextEditPage, SizesStopAtTheirLowestAndAFamilyWritesTheFileOfItsFace) {
    QList<QSlider*> sliders = kytest::slidersOf(*mPage);
    QSlider* fontSize = sliders[0];
    // The font size has a floor of 1: a 0 is corrected on the slider, and the corrected value is
    // the one written.
    fontSize->setValue(0);
    EXPECT_EQ(fontSize->value(), 1);
    EXPECT_FLOAT_EQ(track().fontSize(), 1.0f);
    for (QSlider* spacing : {sliders[1], sliders[2]}) {
        // A slider that is already at 0 reports no change when set to 0, so it is moved to 5 first
        // to make sure the 0 is really written.
        spacing->setValue(5);
        spacing->setValue(0);
        EXPECT_EQ(spacing->value(), 0);
    }
    EXPECT_FLOAT_EQ(track().strokeWidth(), 0.0f);
    EXPECT_EQ(track().tracking(), 0);

    auto& box = *mPage->findChild<CFontComboBox*>();
    ASSERT_EQ(box.count(), 2);
    const std::string fontBefore = track().fontFile();
    StandInCalls::clear();
    {
        kytest::QtMessages messages;
        box.setCurrentText(u("黑体"));
        // A family without a font file must leave the track as it was: the old file stays, nothing
        // is redrawn and a single warning names the family.
        EXPECT_EQ(track().fontFile(), fontBefore) << "its file is in no font folder";
        EXPECT_EQ(redraws(), 0);
        ASSERT_EQ(messages.count(QtWarningMsg), 1);
        EXPECT_TRUE(messages.lines(QtWarningMsg)[0].contains(u("黑体")));
    }
    box.setCurrentText(u("仿宋"));
    EXPECT_EQ(QString::fromStdString(track().fontFile()), mFonts.file());
    EXPECT_EQ(redraws(), 1);
    {
        const kytest::QtMessages quiet;
        box.setCurrentIndex(1);
    }
    // The refresh goes by the font file the track holds and shows the family that belongs to it.
    mPage->updateParamToModel();
    EXPECT_EQ(box.currentText(), u("仿宋"));
}

TEST_F(TextEditPage, AChosenColourPaintsTheSwatchAndTheTextAndACancelNeither) {
    // Pairs a swatch with the track's getter for its colour, so the same steps check the text's
    // fill and its outline.
    struct Row {
        int swatch;
        KYEdit::KYZUColor (KYEdit::KYZUTextTrack::*color)();
    };
    for (const Row& row :
         {Row{0, &KYEdit::KYZUTextTrack::fillColor}, Row{1, &KYEdit::KYZUTextTrack::strokeColor}}) {
        // A default QColor is invalid, which is also what Qt's colour dialog returns when the user
        // cancels.
        kytest::AnsweringColorDialog cancel{QColor()};
        mPage->setColorDialog(&cancel);
        const QString engineBefore = engine();
        const QColor swatchBefore = swatch(row.swatch).palette().color(QPalette::Button);
        StandInCalls::clear();
        QTest::mouseClick(&swatch(row.swatch), Qt::LeftButton);
        EXPECT_EQ(cancel.asked, 1);
        EXPECT_EQ(engine(), engineBefore) << "swatch " << row.swatch;
        EXPECT_EQ(swatch(row.swatch).palette().color(QPalette::Button), swatchBefore);
        EXPECT_EQ(redraws(), 0);

        kytest::AnsweringColorDialog red{QColor(255, 0, 0)};
        mPage->setColorDialog(&red);
        QTest::mouseClick(&swatch(row.swatch), Qt::LeftButton);
        const KYEdit::KYZUColor chosen = (track().*row.color)();
        // The engine keeps its channels from 0 to 1, so 255 becomes 1.0. The alpha is checked too,
        // since the chosen colour has to be opaque.
        EXPECT_FLOAT_EQ(chosen.r, 1.0f);
        EXPECT_FLOAT_EQ(chosen.g, 0.0f);
        EXPECT_FLOAT_EQ(chosen.b, 0.0f);
        EXPECT_FLOAT_EQ(chosen.a, 1.0f);
        EXPECT_EQ(swatch(row.swatch).palette().color(QPalette::Button), QColor(255, 0, 0));
        EXPECT_EQ(redraws(), 1);
        // The page holds a bare pointer to a dialog that dies at the end of this pass, so the
        // pointer is taken back first.
        mPage->setColorDialog(nullptr);
    }
}

// New words show on the clip's bar at once, and the canvas's frame takes
// their size once the preview has drawn them (the engine lays text out as
// it draws): it no longer covers the old words.
TEST_F(TextEditPage, TheBarAndTheCanvasFrameFollowTheWords) {
    ASSERT_EQ(canvasClip(1), mText) << "the clip's frame shows on the canvas";
    // A text has no measured size until it has been drawn. One frame is asked for and waited out
    // here, so that the earlier size is a real one to compare with.
    model().refreshCurrentFrame();
    kytest::drainRenderThread(*mPlayer);
    const QSize before = mText->size();
    ASSERT_GT(before.width(), 0);
    QSignalSpy changes(mPage.get(), &ScrollSettingPanel::signal_ValueChangged);
    field().setPlainTextSilently(QString());
    QTest::keyClicks(&field(), "words much longer than the default ones");
    QTest::keyClick(&field(), Qt::Key_Return);
    // Checked before the delayed signal is awaited, which shows that the bar does not depend on
    // the redraw.
    EXPECT_EQ(clip(TrackContentText)->label(), "words much longer than the default ones");
    ASSERT_TRUE(changes.wait(1000));
    // The order matters: the signal starts the redraw and the drain then waits for it to finish.
    // Draining first could return before the new words were drawn.
    kytest::drainRenderThread(*mPlayer);

    const QSize after = mText->size();
    EXPECT_GT(after.width(), before.width()) << "the engine laid the words out";
    const EditorObject* shown = canvas().controllerObject()->editorObject();
    ASSERT_NE(shown, nullptr);
    // A fresh transform object reads the clip's present size, so it gives the frame the canvas
    // should hold. An outdated frame would still have the old words' width.
    EXPECT_EQ(shown->boundingRect(), EditorTransformObject(mText).boundingRect())
        << "the frame is the new words' frame";
}
