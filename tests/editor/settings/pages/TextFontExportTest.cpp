// The text page's font box on a real engine: what it lists on this machine,
// and that the family chosen in it is the one the exported movie draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTest>

#include "editor/helper/FontDataCache.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/preview/PlayerNotifier.h"
#include "editor/settings/TextEditSettingPanel.h"
#include "editor/widgets/CFontComboBox.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/FFTestDecoder.h"

using namespace KYZUVideoEngine::Cutbench;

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

const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kWqy = QStringLiteral("WenQuanYi Micro Hei");

// A text clip of ten frames on a 320 x 180 project with the text page over
// a table of two installed families, a serif and a sans one.
class TextFontExport : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(320, 180));
        player(true);
        mPlayer->setNotifier(&mNotifier);
        mFonts = std::make_unique<FontDataCache>(
            QStringList{}, QStringList{},
            QList<FontDataCache::SystemFont>{
                {kSerif, QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")},
                {kWqy, FontDataCache::instance()->fontFileForFamily(kWqy)}});
        mPage = std::make_unique<TextEditSettingPanel>(nullptr, mFonts.get());
        QObject::connect(mPage.get(), &ScrollSettingPanel::signal_ValueChangged, mPage.get(),
                         [] { ProjectModel::instance()->refreshCurrentFrame(); });
        TrackControllerItem* clip = dropClip(*addRow(TrackContentText), QString(), 0, 10);
        mText = dynamic_cast<TextTrackItemModel*>(clip->itemModel());
        ASSERT_NE(mText, nullptr);
        mText->setText(QStringLiteral("Hag"));
        mText->setFontSize(100);
        TrackControllerManager::instance()->selectItem(clip->uuid());
        model().seekToFrame(2);
        mPage->updateParamToModel();
    }
    void TearDown() override {
        mPage.reset();
        ProjectModelFixture::TearDown();
    }

    // The first frame of the movie exported with the family chosen.
    kytest::FFTestDecoder::Picture exportedWith(const QString& family) {
        auto& box = *mPage->findChild<CFontComboBox*>();
        box.setCurrentText(family);
        EXPECT_EQ(mText->fontFile(), mFonts->fontFileForFamily(family));
        const QString movie = QString::fromStdString(mDir.file("font.mp4"));
        mPlayer->exportVideo(movie);
        EXPECT_TRUE(mNotifier.boxes.isEmpty()) << mNotifier.boxes.join('\n').toStdString();
        const auto frames = kytest::FFTestDecoder::decodeVideo(movie.toStdString());
        return frames.empty() ? kytest::FFTestDecoder::Picture() : frames.front();
    }

    WaitingNotifier mNotifier;
    std::unique_ptr<FontDataCache> mFonts;
    std::unique_ptr<TextEditSettingPanel> mPage;
    TextTrackItemModel* mText = nullptr;
};

// The pixels whose brightness differs by more than a third.
int differingPixels(const kytest::FFTestDecoder::Picture& a, const kytest::FFTestDecoder::Picture& b) {
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (std::abs(int(a.pixel(x, y)[1]) - int(b.pixel(x, y)[1])) > 85) ++count;
        }
    }
    return count;
}

int inkedPixels(const kytest::FFTestDecoder::Picture& a) {
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) count += a.pixel(x, y)[1] > 128 ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(TextFontBox, OnThisMachineTheBoxListsTheFamiliesThatDrawChinese) {
    TextEditSettingPanel page(nullptr);
    const auto& box = *page.findChild<CFontComboBox*>();
    QStringList listed;
    for (int i = 0; i < box.count(); ++i) listed << box.itemText(i);
    EXPECT_TRUE(listed.contains(kWqy)) << listed.join(", ").toStdString();
}

TEST_F(TextFontExport, TheChosenFamilyIsTheOneTheMovieDraws) {
    const auto serif = exportedWith(kSerif);
    const auto sans = exportedWith(kWqy);
    ASSERT_EQ(serif.width, 320);
    ASSERT_EQ(sans.width, 320);
    ASSERT_GT(inkedPixels(serif), 200);
    ASSERT_GT(inkedPixels(sans), 200);
    // The same words at the same size in two faces: their strokes part.
    EXPECT_GT(differingPixels(serif, sans), 150);
    // The same face twice draws the same movie.
    EXPECT_LT(differingPixels(serif, exportedWith(kSerif)), 20);
}
