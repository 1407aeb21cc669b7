/*
 * Checks three parts of the editor's start-up apart from its window: scaling a font for a screen's
 * dpi, loading icons and translations from the embedded resources, and putting a Chinese fallback
 * font into the application font. The last changes state the whole process shares and puts it
 * back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QTranslator>

#include "editor/app/EditorStartup.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(Startup, TheFontGrowsWithTheScreensDpiTruncated) {
    struct Case {
        double dpi;
        int points;
    };
    // The size is points * dpi / 96 with the fraction cut off: 9 points at 144 dpi give 13.5 and
    // so 13, and at 72 dpi 6.75 and so 6, where rounding would give 14 and 7.
    const Case cases[] = {{96, 9}, {120, 11}, {144, 13}, {120.118, 11}, {72, 6}};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    for (const Case& c : cases) EXPECT_EQ(fontScaledForDpi(font, c.dpi).pointSize(), c.points) << c.dpi;

    // A font sized in pixels has no point size (Qt reports -1), so it must come back unchanged.
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(12);
    EXPECT_EQ(fontScaledForDpi(pixels, 144).pixelSize(), 12);
}

TEST(Startup, TheEmbeddedIconsAndTranslationsLoad) {
    // With or without the slash after the colon, and without the suffix.
    for (const char* path :
         {":/centerBarIcons/centerBarIcons/separate", ":centerBarIcons/centerBarIcons/delete_highlight.png",
          ":/topIcons/topIcons/logo.png", ":/eachGroup/eachGroup/audio_active.png",
          ":/playerIcons/playerIcons/play.png", ":settingIcons/settingIcons/key_frame_index_9",
          ":/trackIcons/trackIcons/track_pointer.png", ":/icons/favicon.ico", ":icons/T.png"}) {
        EXPECT_FALSE(QPixmap(QString::fromUtf8(path)).isNull()) << path;
    }
    EXPECT_EQ(QImage(QStringLiteral(":/topIcons/topIcons/logo.png")).size(), QSize(97, 44));
    QTranslator qt;
    ASSERT_TRUE(qt.load(QStringLiteral(":/languages/qt_zh_CN.qm")));
    // A translator returns an empty string for a text it lacks, so a missing entry fails here too.
    EXPECT_EQ(qt.translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
    QTranslator widgets;
    ASSERT_TRUE(widgets.load(QStringLiteral(":/languages/widgets.qm")));
    EXPECT_EQ(widgets.translate("QLineEdit", "Select All"), QString::fromUtf8("选择全部"));
}

TEST(Startup, ChineseTextFallsBackToWenQuanYiMicroHei) {
    ASSERT_TRUE(QFontDatabase().families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        << "fonts-wqy-microhei is not installed";
    const QFont before = QApplication::font();
    scaleApplicationFont();
    const QFont scaled = QApplication::font();
    // Restored before the checks, so that a failure cannot leave the scaled font to later tests.
    QApplication::setFont(before);
    EXPECT_EQ(scaled.families().value(0), before.family());
    EXPECT_TRUE(scaled.families().contains(QStringLiteral("WenQuanYi Micro Hei")));
}
