#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace kytest {

// One row of the editor's icon table (editor/resources/icons.csv): an
// embedded picture and the SVG it is rendered from.
struct IconRow {
    QString resource;   // "eachGroup/asset.png"
    QString icon;       // "breeze-dark/actions/22/videoclip-amarok" or "drawn/logo"
    QSize size;         // the icon's size; a window icon's largest
    QColor colour;      // what its colours became
    int canvas = 0;     // the picture's side when the icon lies centred on it, else 0
    QColor background;  // the canvas's colour, invalid without one

    // ":/eachGroup/eachGroup/asset.png", ":/icons/T.png".
    QString resourcePath() const;
    // The resource's folder: "eachGroup".
    QString folder() const;
    // The picture's size: the canvas, or the icon's size.
    QSize pictureSize() const;
    bool fromIconTheme() const;
};

// The rows of the table in the source tree, in its order; fails the
// running test when the table cannot be read.
const std::vector<IconRow>& iconTable();
// The row whose resource path names the same embedded file as path (with
// or without the slash after the colon, with or without ".png"), or null.
const IconRow* iconRowOf(const QString& path);

// The number of different colours (alpha included) of the picture.
int colourCount(const QImage& image);

}  // namespace kytest
