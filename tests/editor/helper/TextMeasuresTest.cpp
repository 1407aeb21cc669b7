/*
 * Holds the text helpers to what QFontMetrics reports for the same font, with a name that mixes
 * Latin and Chinese characters. The width measured first sets the limits for the eliding checks:
 * the full width, a wider one and half of it.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include "editor/helper/TextMeasures.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QFont dejaVu() {
    // Being static, the font file is registered once, however often the function runs.
    static const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A file that does not load gives no families, and the font is then asked for by name.
    QFont font(families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first());
    font.setPixelSize(14);
    return font;
}

}  // namespace

TEST(TextMeasures, NamesAreMeasuredAndElidedWithTheFontsMetrics) {
    const QFont font = dejaVu();
    const QFontMetrics metrics(font);
    const QString name = QString::fromUtf8("holiday clip 素材 1.mp4");
    const int width = textWidth(name, font);
    EXPECT_EQ(width, metrics.horizontalAdvance(name));
    EXPECT_GT(width, 0);
    EXPECT_EQ(fontLineHeight(font), metrics.height());

    // A limit equal to the text's own width still counts as fitting.
    EXPECT_EQ(elidedTextForWidth(name, width, font, Qt::ElideRight), name);
    EXPECT_EQ(elidedTextForWidth(name, width + 50, font, Qt::ElideRight), name);
    const QString cut = elidedTextForWidth(name, width / 2, font, Qt::ElideRight);
    EXPECT_EQ(cut, metrics.elidedText(name, Qt::ElideRight, width / 2));
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_LE(textWidth(cut, font), width / 2);
}
