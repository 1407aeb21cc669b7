// The text page's colour swatch as a display paints it, after a colour was
// chosen for the selected text clip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "editor/app/AppStyle.h"
#include "editor/helper/FontDataCache.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ProjectModel.h"
#include "editor/settings/ColorDialog.h"
#include "editor/settings/TextEditSettingPanel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackItemData.h"
#include "editor/widgets/CPushButton.h"
#include "tests/support/TempDir.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Answers at once with pure red, so no dialog opens and waits for input during the test.
class Red : public ColorDialog {
public:
    QColor chooseColor() override { return QColor(255, 0, 0); }
};

// Lets each channel be off by up to 16, which leaves room for slight shading by the style. (240,
// 10, 5) counts as red, for example: the differences are 15, 10 and 5.
bool near(QRgb pixel, QColor expected) {
    return std::abs(qRed(pixel) - expected.red()) <= 16 && std::abs(qGreen(pixel) - expected.green()) <= 16 &&
           std::abs(qBlue(pixel) - expected.blue()) <= 16;
}

}  // namespace

TEST(TextSwatchOnDisplay, TheChosenTextColourShowsOnItsSwatch) {
    const kytest::TempDir configuration;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configuration.path().string() + "/config"));
    int argc = 1;
    char name[] = "Reelwick";
    char* argv[] = {name, nullptr};
    // The program's look.
    QApplication::setStyle(new AppStyle);
    // The test makes its own application object, and Qt allows one at a time, so nothing else in
    // this process may hold one already.
    QApplication application(argc, argv);
    // A text clip of a project without an engine: the page still paints.
    TrackItemData data;
    data.kind = TrackContentText;
    data.width = 100;
    data.durationFrames = 25;
    auto clip = std::make_unique<TrackControllerItem>(data);
    TrackControllerManager* timeline = TrackControllerManager::instance();
    // The map gets the raw pointer while the unique_ptr keeps ownership, so the entry must be gone
    // before the clip is.
    timeline->itemMap()[clip->uuid()] = clip.get();
    timeline->selectItem(clip->uuid());

    const FontDataCache fonts({}, {});
    TextEditSettingPanel page(nullptr, &fonts);
    Red red;
    page.setColorDialog(&red);
    page.resize(500, 900);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    CPushButton* swatch = nullptr;
    for (CPushButton* button : page.findChildren<CPushButton*>()) {
        // The size is compared after the page is exposed, when its layout has run. The first
        // button that fits is taken.
        if (button->size() == QSize(60, 30)) {
            swatch = button;
            break;
        }
    }
    ASSERT_NE(swatch, nullptr);
    const QImage before = swatch->grab().toImage();
    EXPECT_FALSE(near(before.pixel(before.width() / 2, before.height() / 2), Qt::red)) << "black at first";
    QTest::mouseClick(swatch, Qt::LeftButton);
    // Away from the swatch, which a hovering pointer lightens.
    QTest::mouseMove(&page, QPoint(1, 1));
    QApplication::processEvents();
    const QImage after = swatch->grab().toImage();
    const QRgb centre = after.pixel(after.width() / 2, after.height() / 2);
    EXPECT_TRUE(near(centre, Qt::red)) << std::hex << centre;

    // The manager is shared through instance() rather than owned by this test, so the selection
    // and the map are emptied while the clip still exists.
    timeline->selectItem(QString());
    timeline->itemMap().clear();
}
