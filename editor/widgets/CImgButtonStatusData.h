#pragma once

#include <QColor>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// One look of a CImgButton: an image (a file or a resource path), a caption
// and the caption's colour (an invalid colour leaves the colour alone).
struct CImgButtonStatusData {
    QString image;
    QString text;
    QColor textColor;
};

}  // namespace KYZUVideoEngine::Cutbench
