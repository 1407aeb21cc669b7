// The program started as it starts itself, its setting pages and the speed
// curve editor shown one by one: Qt has nothing to complain about in the
// style sheets the program builds (a colour given four values through
// rgb() is one Qt reads as an error).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include <QApplication>
#include <QTest>

#include "editor/app/EditorStartup.h"
#include "editor/app/MainWindow.h"
#include "editor/model/ProjectModel.h"
#include "editor/settings/AssetSettingPanel.h"
#include "editor/settings/AssetSpeedSettingPanel.h"
#include "editor/settings/BesselCurveSettingView.h"
#include "editor/settings/BesselCurveSettingWidget.h"
#include "editor/widgets/CImgButton.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Shows what the step made visible: style sheets are read as widgets are
// polished and painted.
void paint(QWidget& window) {
    QApplication::processEvents();
    (void)window.grab();
}

QStringList styleSheetComplaints(const kytest::QtMessages& messages) {
    QStringList complaints;
    for (const QString& line : messages.all()) {
        if (line.contains(QStringLiteral("QCssParser")) ||
            line.contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive))
            complaints << line;
    }
    return complaints;
}

}  // namespace

TEST(QuietStart, TheWindowItsPagesAndTheCurveEditorGiveQtNoStyleSheetToComplainAbout) {
    const kytest::TempDir configuration;
    ::chmod(configuration.path().c_str(), 0700);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configuration.path().string() + "/config"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(configuration.path().string()));
    const kytest::QtMessages messages;
    int argc = 1;
    char name[] = "Reelwick";
    char* argv[] = {name, nullptr};
    const std::unique_ptr<EditorSession> session = startEditor(argc, argv);
    MainWindow& window = session->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    paint(window);

    // The library's panels, then every setting panel (page indices 7 to 14).
    ProjectModel* model = ProjectModel::instance();
    for (int page = 0; page <= 14; ++page) {
        model->showSettingPanel(page);
        paint(window);
    }
    model->showSettingPanel(7);
    auto* media = window.findChild<AssetSettingPanel*>();
    ASSERT_NE(media, nullptr);
    for (int page = 0; page < AssetSettingPanel::PageCount; ++page) {
        media->setCurrentPage(page);
        paint(window);
    }
    // The speed page's curve editor, its labels dimmed: no change to reset,
    // an end point selected that cannot be deleted.
    media->speedPage()->showCurveEditor(true);
    BesselCurveSettingWidget* curves = media->speedPage()->curveEditor();
    curves->view()->resetCurve();
    curves->view()->setSelectedObject(curves->view()->objects().back());
    paint(window);
    EXPECT_TRUE(curves->isVisible()) << "the curve editor is not shown";
    // Image buttons shaded as when pressed.
    for (CImgButton* button : window.findChildren<CImgButton*>()) button->setTransparentBackground(false);
    paint(window);
    for (CImgButton* button : window.findChildren<CImgButton*>()) button->setTransparentBackground(true);
    model->showSettingPanel(15);
    paint(window);

    const QStringList complaints = styleSheetComplaints(messages);
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(QLatin1Char('\n')).toStdString();
}
