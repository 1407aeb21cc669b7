// The icons the build renders from the icon table: every one is embedded,
// loads at its size, shows something and takes its form's colour, and every
// icon the editor's sources name is one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>

#include "tests/support/editor/IconTable.h"

using kytest::IconRow;
using kytest::iconTable;

namespace {

bool near(QRgb pixel, const QColor& colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Of the picture's solid pixels (the canvas's own colour left out), the
// share in the row's colour.
double shareInColour(const QImage& picture, const IconRow& row) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int solid = 0;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128) continue;
            if (row.background.isValid() && std::abs(qAlpha(pixel) - row.background.alpha()) <= 2 &&
                near(pixel, row.background, 2))
                continue;
            ++solid;
            if (near(pixel, row.colour, 12)) ++coloured;
        }
    }
    return solid == 0 ? 0.0 : static_cast<double>(coloured) / solid;
}

std::set<QString> iconFolders() {
    std::set<QString> folders;
    for (const IconRow& row : iconTable()) folders.insert(row.folder());
    return folders;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every resource path of an icon folder written in the editor's sources:
// ":/topIcons/topIcons/edit.png", ":centerBarIcons/centerBarIcons/separate",
// ":/topIcons/topIcons/%1%2.png", ":settingIcons/settingIcons/" (a prefix
// the code completes), inside string literals and style sheets alike.
std::set<QString> namedIconPaths() {
    std::set<QString> paths;
    const std::regex doubled(R"(:/?([A-Za-z]+)/([A-Za-z]+)/([A-Za-z0-9_%]*(\.png)?))");
    const std::regex icons(R"(:/?icons/([A-Za-z0-9_]+\.(png|ico)))");
    const std::set<QString> folders = iconFolders();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KY_SOURCE_DIR "/editor")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        const std::string text = fileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), doubled), end; it != end; ++it) {
            const QString folder = QString::fromStdString((*it)[1]);
            if (folder == QString::fromStdString((*it)[2]) && folders.count(folder))
                paths.insert(QString::fromStdString(it->str()));
        }
        for (std::sregex_iterator it(text.begin(), text.end(), icons), end; it != end; ++it)
            paths.insert(QString::fromStdString(it->str()));
    }
    return paths;
}

// A path with %1, %2 ... as a pattern over the table's resource paths.
bool someIconMatches(const QString& path) {
    QStringList pieces;
    for (const QString& piece : path.split(QRegularExpression(QStringLiteral("%\\d"))))
        pieces << QRegularExpression::escape(piece);
    QString pattern = pieces.join(QStringLiteral("[A-Za-z0-9_]*"));
    // The image reader finds a name written without its suffix.
    if (!path.endsWith(QLatin1String(".png"))) pattern += QStringLiteral("(\\.png)?");
    const QRegularExpression wanted(QStringLiteral("^") + pattern + QStringLiteral("$"));
    for (const IconRow& row : iconTable()) {
        QString canonical = row.resourcePath();
        if (!path.startsWith(QLatin1String(":/"))) canonical.remove(1, 1);
        if (wanted.match(canonical).hasMatch()) return true;
    }
    return false;
}

}  // namespace

TEST(EmbeddedIcons, EveryIconOfTheTableLoadsAtItsSizeAndIsNotBlank) {
    ASSERT_GT(iconTable().size(), 100u);
    for (const IconRow& row : iconTable()) {
        SCOPED_TRACE(row.resource.toStdString());
        QImageReader reader(row.resourcePath());
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        if (row.resource.endsWith(QLatin1String(".ico"))) {
            EXPECT_EQ(reader.imageCount(), 3) << "a window icon of three sizes";
            EXPECT_TRUE(reader.jumpToImage(2));
            EXPECT_EQ(reader.read().size(), row.size);
        } else {
            EXPECT_EQ(image.size(), row.pictureSize());
        }
        EXPECT_GT(kytest::colourCount(image), 1) << "a picture of one colour shows nothing";
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

// The build gives each icon its form's one colour (the active forms the
// theme's blue): most of what a picture shows is in that colour.
TEST(EmbeddedIcons, EveryIconTakesTheColourOfItsForm) {
    for (const IconRow& row : iconTable()) {
        const QImage image(row.resourcePath());
        EXPECT_GT(shareInColour(image, row), 0.3)
            << row.resource.toStdString() << " is not in " << row.colour.name().toStdString();
    }
}

// A normal form and its active and highlight forms differ: those are blue.
// The text page's alignment glyphs are the other way round: their plain
// form is the chosen look and their "_active" form the dim one.
TEST(EmbeddedIcons, TheActiveFormsAreTheThemesBlue) {
    const QRegularExpression form(QStringLiteral("_(active|highlight)\\.png$"));
    int pairs = 0;
    for (const IconRow& row : iconTable()) {
        if (!row.resource.contains(form) || row.resource.startsWith(QLatin1String("settingIcons/text_")))
            continue;
        const IconRow* normal =
            kytest::iconRowOf(QString(row.resourcePath()).replace(form, QStringLiteral(".png")));
        ASSERT_NE(normal, nullptr) << row.resource.toStdString() << " has no normal form";
        ++pairs;
        EXPECT_EQ(row.colour, QColor(0, 92, 255)) << row.resource.toStdString();
        EXPECT_NE(QImage(row.resourcePath()), QImage(normal->resourcePath())) << row.resource.toStdString();
    }
    EXPECT_GT(pairs, 40);
}

// The embedded icon folders hold the table's icons and nothing else.
TEST(EmbeddedIcons, TheResourcesHoldExactlyTheTablesIcons) {
    std::set<QString> wanted;
    for (const IconRow& row : iconTable()) wanted.insert(row.resourcePath());
    std::set<QString> embedded;
    const std::set<QString> folders = iconFolders();
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (folders.count(path.section(QLatin1Char('/'), 1, 1))) embedded.insert(path);
    }
    for (const QString& path : wanted)
        EXPECT_TRUE(embedded.count(path)) << path.toStdString() << " is missing";
    for (const QString& path : embedded)
        EXPECT_TRUE(wanted.count(path)) << path.toStdString() << " is in no row";
}

// Every icon the editor's sources name loads; a path the code completes
// (a prefix, or one with %1) matches icons of the table.
TEST(EmbeddedIcons, EveryIconTheEditorNamesIsEmbedded) {
    const std::set<QString> paths = namedIconPaths();
    EXPECT_GT(paths.size(), 50u);
    for (const QString& path : paths) {
        if (path.endsWith(QLatin1Char('/')) || path.contains(QLatin1Char('%'))) {
            EXPECT_TRUE(
                someIconMatches(path + (path.endsWith(QLatin1Char('/')) ? QStringLiteral("%1") : QString())))
                << path.toStdString();
        } else {
            EXPECT_NE(kytest::iconRowOf(path), nullptr) << path.toStdString() << " is not in the icon table";
            EXPECT_FALSE(QPixmap(path).isNull()) << path.toStdString();
        }
    }
}
