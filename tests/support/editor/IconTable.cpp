/*
 * Reads the icon table from the source tree, finds rows by resource path and counts the colours of
 * a picture. iconTable() parses the CSV on its first call through readTable() and rowOf(), and
 * iconRowOf() compares a normalised path with the path each row builds from its resource column.
 */
#include "tests/support/editor/IconTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include "editor/helper/Theme.h"

namespace kytest {

namespace {

const char* const kTable = KY_SOURCE_DIR "/editor/resources/icons.csv";

// The colour words of the table, as the build turns them into colours.
QColor colourOfWord(const QString& word) {
    using namespace KYZUVideoEngine::Cutbench;
    if (word == QLatin1String("normal")) return windowTextColor().toRgb();
    if (word == QLatin1String("active") || word == QLatin1String("highlight")) return highlightColor();
    if (word == QLatin1String("bright")) return QColor(QStringLiteral("#eff0f1"));
    // Any other word goes to QColor as it is, such as "#rrggbb"; one that QColor does not know
    // gives an invalid colour.
    return QColor(word);
}

// "20", "97x44", "16+32+48" (the largest).
QSize sizeOf(const QString& text) {
    // "97x44" splits in two and gives 97 by 44. "16+32+48" has no "x" and falls through to the
    // largest part, 48 by 48; "20" takes the same way to 20 by 20.
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() == 2) return {sides[0].toInt(), sides[1].toInt()};
    int largest = 0;
    for (const QString& side : text.split(QLatin1Char('+'))) largest = std::max(largest, side.toInt());
    return {largest, largest};
}

// "#rrggbbaa"
QColor backgroundOf(const QString& text) {
    // For "#10203080" the first seven characters give the colour and the hexadecimal "80" an alpha
    // of 128. An empty field has the wrong length and leaves the background invalid.
    if (text.size() != 9) return {};
    QColor colour(text.left(7));
    colour.setAlpha(text.mid(7).toInt(nullptr, 16));
    return colour;
}

IconRow rowOf(const QStringList& fields) {
    IconRow row;
    // value() yields an empty string for a missing column, so a short line still makes a row, with
    // canvas 0 and no background.
    row.resource = fields.value(0);
    row.icon = fields.value(1);
    row.size = sizeOf(fields.value(2));
    row.colour = colourOfWord(fields.value(3));
    row.canvas = fields.value(4).toInt();
    row.background = backgroundOf(fields.value(5));
    return row;
}

std::vector<IconRow> readTable() {
    std::vector<IconRow> rows;
    QFile file(QString::fromUtf8(kTable));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << kTable;
        return rows;
    }
    QTextStream text(&file);
    while (!text.atEnd()) {
        const QString line = text.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        rows.push_back(rowOf(line.split(QLatin1Char(','))));
    }
    return rows;
}

// ":centerBarIcons/centerBarIcons/separate" -> ":/centerBarIcons/centerBarIcons/separate.png"
QString canonical(QString path) {
    if (path.startsWith(QLatin1Char(':')) && !path.startsWith(QLatin1String(":/")))
        path.insert(1, QLatin1Char('/'));
    // Only the last path section is searched for a dot, so a dot in a folder name does not keep
    // ".png" from being added.
    const QString name = path.section(QLatin1Char('/'), -1);
    if (!name.contains(QLatin1Char('.'))) path += QStringLiteral(".png");
    return path;
}

}  // namespace

QString IconRow::folder() const {
    return resource.section(QLatin1Char('/'), 0, 0);
}

QString IconRow::resourcePath() const {
    const QString name = resource.section(QLatin1Char('/'), 1);
    if (folder() == QLatin1String("icons")) return QStringLiteral(":/icons/") + name;
    return QStringLiteral(":/%1/%1/%2").arg(folder(), name);
}

QSize IconRow::pictureSize() const {
    return canvas > 0 ? QSize(canvas, canvas) : size;
}

bool IconRow::fromIconTheme() const {
    return icon.startsWith(QLatin1String("breeze-dark/"));
}

const std::vector<IconRow>& iconTable() {
    // The rows stay unchanged until the process ends, so pointers from iconRowOf() remain valid
    // across tests.
    static const std::vector<IconRow> rows = readTable();
    return rows;
}

const IconRow* iconRowOf(const QString& path) {
    const QString wanted = canonical(path);
    for (const IconRow& row : iconTable()) {
        if (row.resourcePath() == wanted) return &row;
    }
    return nullptr;
}

int colourCount(const QImage& image) {
    // In this format each pixel is one QRgb with its alpha, whatever the picture's own format was.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        colours.insert(line, line + argb.width());
    }
    return static_cast<int>(colours.size());
}

}  // namespace kytest
