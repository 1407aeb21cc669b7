// The main window as the program starts it, grabbed from the virtual
// display: the resource column's category bar, the timeline's tools, the
// preview's play controls and the setting tabs show the icon theme's icons,
// each as the icon table renders it.
//
// On a failure the screenshot is kept under build/tests/screenshots/;
// KY_KEEP_SCREENSHOTS=1 keeps it always.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include "editor/app/CenterBarWidget.h"
#include "editor/app/EditorStartup.h"
#include "editor/app/MainWidget.h"
#include "editor/app/MainWindow.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/panels/LayerTopWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/settings/AssetSettingPanel.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/ImgButtonCateWidget.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/IconTable.h"

#include <sys/stat.h>

using namespace KYZUVideoEngine::Cutbench;
using kytest::IconRow;

namespace {

// What a widget shows: the picture and where it lies in the window.
struct ShownIcon {
    QString what;
    QImage picture;
    QRect area;
};

// The table's row whose rendered picture is this one, or null. A pixmap
// keeps its colours premultiplied by their alpha, so the pictures are
// compared so.
const IconRow* rowShowing(const QImage& picture) {
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const IconRow& row : kytest::iconTable()) {
        if (QImage(row.resourcePath()).convertToFormat(QImage::Format_ARGB32_Premultiplied) == wanted)
            return &row;
    }
    return nullptr;
}

QRect areaInWindow(const QWidget& widget, const QWidget& window) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// An image button's picture: the one label of it that holds a pixmap.
ShownIcon iconOf(const CImgButton& button, const QWidget& window, const QString& what) {
    for (const QLabel* label : button.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QPixmap picture = label->pixmap(Qt::ReturnByValue);
        if (!picture.isNull()) return {what, picture.toImage(), areaInWindow(*label, window)};
    }
    return {what, QImage(), QRect()};
}

// A push button's picture: the border image of its style sheet.
ShownIcon iconOf(const QPushButton& button, const QWidget& window, const QString& what) {
    const QRegularExpressionMatch image =
        QRegularExpression(QStringLiteral("border-image:\\s*url\\(([^)]+)\\)")).match(button.styleSheet());
    return {what, image.hasMatch() ? QImage(image.captured(1)) : QImage(), areaInWindow(button, window)};
}

std::vector<ShownIcon> iconsOf(const ImgButtonCateWidget& selector, const QWidget& window,
                               const QString& what) {
    std::vector<ShownIcon> icons;
    int index = 0;
    for (const CImgButton* button : selector.findChildren<CImgButton*>()) {
        if (button->isVisible()) icons.push_back(iconOf(*button, window, what + QString::number(index)));
        ++index;
    }
    return icons;
}

// A panel's icon tab bar.
const ImgButtonCateWidget* tabBarOf(const QWidget& panel) {
    return panel.findChild<LayerTopWidget*>(QString(), Qt::FindDirectChildrenOnly)->iconSelector();
}

QColor blended(QRgb over, QColor under) {
    const double a = qAlpha(over) / 255.0;
    return QColor::fromRgbF(qRed(over) / 255.0 * a + under.redF() * (1 - a),
                            qGreen(over) / 255.0 * a + under.greenF() * (1 - a),
                            qBlue(over) / 255.0 * a + under.blueF() * (1 - a));
}

// The colour the screen shows most where the picture is clear.
QColor backgroundUnder(const QImage& shown, const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 0) ++counts[shown.pixel(x, y)];
    QRgb most = qRgb(0, 0, 0);
    int best = -1;
    for (const auto& [colour, count] : counts) {
        if (count > best) {
            most = colour;
            best = count;
        }
    }
    return QColor(most);
}

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class MainWindowIcons : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sConfiguration = new kytest::TempDir();
        const std::string folder = sConfiguration->path().string();
        ::chmod(folder.c_str(), 0700);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder + "/config"));
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
        static int argc = 1;
        static char name[] = "Reelwick";
        static char* argv[] = {name, nullptr};
        sSession = startEditor(argc, argv).release();
    }
    static void TearDownTestSuite() {
        delete sSession;
        delete sConfiguration;
    }

    MainWindow& window() { return sSession->mainWindow(); }
    MainWidget& widget() { return *window().mainWidget(); }

    // The window as the display shows it, once painted.
    QImage screenshot(const char* name) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
        // Painted and handed to the X server now; the grab's round trip
        // comes after it.
        QApplication::processEvents();
        window().repaint();
        const QImage shot = window().windowHandle()->screen()->grabWindow(window().winId()).toImage();
        mShots.emplace_back(name, shot);
        return shot.convertToFormat(QImage::Format_RGB32);
    }

    // The shown picture is a theme icon of the table, and the screen shows
    // it there: not one colour, and pixel for pixel the icon over what lies
    // under it.
    void expectShown(const QImage& shot, const ShownIcon& icon) {
        SCOPED_TRACE(icon.what.toStdString());
        ASSERT_FALSE(icon.picture.isNull()) << "shows no picture";
        const IconRow* row = rowShowing(icon.picture);
        ASSERT_NE(row, nullptr) << "shows a picture that is not in the icon table";
        EXPECT_TRUE(row->fromIconTheme()) << row->resource.toStdString() << " is not from the icon theme";
        const QImage wanted =
            icon.picture.scaled(icon.area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        const QImage shown = shot.copy(icon.area);
        ASSERT_EQ(shown.size(), wanted.size());
        EXPECT_GT(kytest::colourCount(shown), 1) << row->resource.toStdString() << " shows as one colour";
        const QColor under = backgroundUnder(shown, wanted);
        int alike = 0;
        int drawn = 0;
        int contrast = 0;
        for (int y = 0; y < wanted.height(); ++y) {
            for (int x = 0; x < wanted.width(); ++x) {
                const QRgb pixel = wanted.pixel(x, y);
                const QColor screen(shown.pixel(x, y));
                if (near(screen, blended(pixel, under), 24)) ++alike;
                if (qAlpha(pixel) <= 128) continue;
                ++drawn;
                contrast +=
                    std::max({std::abs(screen.red() - under.red()), std::abs(screen.green() - under.green()),
                              std::abs(screen.blue() - under.blue())});
            }
        }
        const int pixels = wanted.width() * wanted.height();
        EXPECT_GE(alike, pixels * 95 / 100) << row->resource.toStdString() << " does not show as rendered";
        EXPECT_GE(drawn, pixels / 50) << row->resource.toStdString() << " draws almost nothing";
        EXPECT_GE(contrast, drawn * 64)
            << row->resource.toStdString() << " hardly stands out from what lies under it";
    }

    void TearDown() override {
        const bool keep = HasFailure() || qEnvironmentVariableIsSet("KY_KEEP_SCREENSHOTS");
        if (!keep) return;
        const QString folder = QStringLiteral(KY_BUILD_DIR "/tests/screenshots");
        QDir().mkpath(folder);
        for (const auto& [name, shot] : mShots) {
            const QString file = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
            shot.save(file);
            std::printf("screenshot %s\n", file.toUtf8().constData());
        }
    }

    std::vector<std::pair<const char*, QImage>> mShots;
    static kytest::TempDir* sConfiguration;
    static EditorSession* sSession;
};

kytest::TempDir* MainWindowIcons::sConfiguration = nullptr;
EditorSession* MainWindowIcons::sSession = nullptr;

}  // namespace

TEST_F(MainWindowIcons, TheCategoryBarToolsPlayControlsAndLibraryTabsShowThemeIcons) {
    const QImage shot = screenshot("main-window");
    std::vector<ShownIcon> icons = iconsOf(*widget().resourceColumn()->categoryBar(), window(), "category ");
    EXPECT_EQ(icons.size(), 7u);
    const std::vector<ShownIcon> tabs =
        iconsOf(*tabBarOf(*widget().resourceColumn()->stack()->widget(0)), window(), "media tab ");
    EXPECT_EQ(tabs.size(), 4u);
    icons.insert(icons.end(), tabs.begin(), tabs.end());

    CenterBarWidget& tools = *widget().toolBar();
    for (int id : {1, 2, 3, 5})
        icons.push_back(iconOf(*tools.toolButton(id), window(), "tool " + QString::number(id)));
    int zoom = 0;
    for (const CPushButton* button : tools.findChildren<CPushButton*>())
        icons.push_back(iconOf(*button, window(), "zoom " + QString::number(zoom++)));
    EXPECT_EQ(zoom, 2);

    int transport = 0;
    for (const CPushButton* button : widget().previewPanel()->findChildren<CPushButton*>()) {
        if (!button->styleSheet().contains(QLatin1String("playerIcons"))) continue;
        icons.push_back(iconOf(*button, window(), "play control " + QString::number(transport++)));
    }
    EXPECT_EQ(transport, 3) << "back, play, forward";

    for (const ShownIcon& icon : icons) expectShown(shot, icon);
}

// The media clip's setting panel, as a selected clip shows it: its seven
// tabs (edit, filter, animation, effect, colour, mask, speed).
TEST_F(MainWindowIcons, TheMediaClipsSettingTabsShowThemeIcons) {
    EachGroupWidget& column = *widget().resourceColumn();
    column.setCurrentPanel(7);
    auto* panel = qobject_cast<AssetSettingPanel*>(column.stack()->currentWidget());
    ASSERT_NE(panel, nullptr);
    const QImage shot = screenshot("media-clip-settings");
    const std::vector<ShownIcon> tabs = iconsOf(*tabBarOf(*panel), window(), "setting tab ");
    EXPECT_EQ(tabs.size(), 7u);
    for (const ShownIcon& icon : tabs) expectShown(shot, icon);
    column.setCurrentPanel(15);
}
