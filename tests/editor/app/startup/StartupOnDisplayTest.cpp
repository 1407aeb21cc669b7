// The start-up as the program runs it, on a virtual display of 120 dots
// per inch, up to the event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QTextCodec>

#include "editor/app/AppStyle.h"
#include "editor/app/EditorStartup.h"
#include "editor/app/MainWindow.h"
#include "editor/model/ProjectModel.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>

using namespace KYZUVideoEngine::Cutbench;

TEST(StartupOnDisplay, TheEditorShowsItsWindowWithTheFontScaledForTheScreen) {
    // Declared before the session and so destroyed after it: the folder is there for as long as
    // the editor runs.
    const kytest::TempDir configuration;
    ::chmod(configuration.path().c_str(), 0700);
    // Both variables must be set before the start, so that the editor's settings land in the
    // temporary folder and not in the user's own. Qt expects a runtime folder to have mode 0700.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configuration.path().string() + "/config"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(configuration.path().string()));
    // QApplication keeps referring to argc and argv, so they too must outlive the session.
    int argc = 1;
    char name[] = "Reelwick";
    char* argv[] = {name, nullptr};
    const std::unique_ptr<EditorSession> session = startEditor(argc, argv);

    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NEAR(screen->logicalDotsPerInchX(), 120.0, 1.0);
    // The unscaled system font is the base, as QApplication::font() already holds the scaled one.
    // At 120 dpi the factor is 120 / 96 = 1.25, so 9 points become 11.25, cut to 11.
    const QFont base = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    ASSERT_GT(base.pointSizeF(), 0);
    EXPECT_EQ(QApplication::font().pointSize(), static_cast<int>(base.pointSizeF() * 1.25));
    EXPECT_TRUE(QApplication::font().families().contains(QStringLiteral("WenQuanYi Micro Hei")));

    MainWindow& window = session->mainWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.minimumSize(), QSize(1100, 720));
    EXPECT_EQ(ProjectModel::instance()->mainWindow(), &window);

    EXPECT_NE(qobject_cast<AppStyle*>(QApplication::style()), nullptr);
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Reelwick"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Reelwick"));
    // Qt falls back to the application name when no display name is set, so this holds either way.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Reelwick"));
    EXPECT_TRUE(QCoreApplication::organizationDomain().isEmpty());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL));
    EXPECT_EQ(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    // Asks through the application, which returns the source text "Cancel" unless a translator
    // that knows it is installed.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
}
