/*
 * Builds one tile, a picture above a name, from a package folder or a single picture file. The
 * constructor picks one of two helpers by the file type, and each settles mPicturePath and fills
 * the picture label.
 */
#include "editor/widgets/ListWidgetItem.h"

#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

#include "editor/helper/FileTypes.h"
#include "editor/helper/FileUtilities.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kSmallPictureSide = 24;
constexpr int kNamePixelSize = 12;
constexpr int kPictureStretch = 132;
constexpr int kSpacing = 6;

}  // namespace

ListWidgetItem::ListWidgetItem(const QString& path, QSize tileSize, QWidget* parent)
    : QWidget(parent), mPath(path) {
    mLayout = new QVBoxLayout(this);
    mPictureLabel = new QLabel(this);
    mPictureLabel->setFixedSize(tileSize);
    // A path ending in a slash would give an empty name, and the picture path is built from it:
    // "fx/blur" leads to "fx/blur/blur", still without a suffix.
    QString name = QFileInfo(path).fileName();
    mPicturePath = path + QLatin1Char('/') + name;
    if (isImageFile(path)) {
        // May replace the name through the reference, so the name label is created only
        // afterwards.
        showPictureFile(name);
    } else {
        showPackagePicture();
    }
    mNameLabel = new QLabel(name, this);
    QFont font = mNameLabel->font();
    font.setPixelSize(kNamePixelSize);
    mNameLabel->setFont(font);
    mNameLabel->setAlignment(Qt::AlignHCenter);
    mLayout->addWidget(mPictureLabel, kPictureStretch);
    mLayout->addWidget(mNameLabel, 0);
    mLayout->setSpacing(kSpacing);
}

void ListWidgetItem::showPictureFile(QString& name) {
    if (mPath == QLatin1String(":playerIcons/playerIcons/none.png")) {
        name = QString::fromUtf8("无");
    } else if (mPath == QLatin1String(":playerIcons/playerIcons/add.png")) {
        name = QString::fromUtf8("添加素材");
    }
    // The path is copied before it is cleared; the list tells its special tiles by picturePath().
    mPicturePath = mPath;
    mPath.clear();
    mPictureLabel->setPixmap(
        QPixmap(mPicturePath)
            .scaled(kSmallPictureSide, kSmallPictureSide, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    mPictureLabel->setAlignment(Qt::AlignCenter);
}

// The PNG is tried first and its name kept, so with both pictures present
// the tile shows the PNG.
void ListWidgetItem::showPackagePicture() {
    // With neither file present the path stays without a suffix.
    if (fileExists(mPicturePath + QStringLiteral(".png"), false)) mPicturePath += QStringLiteral(".png");
    if (fileExists(mPicturePath + QStringLiteral(".gif"), false)) mPicturePath += QStringLiteral(".gif");
    mPictureLabel->setScaledContents(true);
    // The label is the parent because QLabel::setMovie takes no ownership; the movie goes when the
    // label does.
    auto* movie = new QMovie(mPicturePath, QByteArray(), mPictureLabel);
    mPictureLabel->setMovie(movie);
    movie->start();
}

}  // namespace KYZUVideoEngine::Cutbench
