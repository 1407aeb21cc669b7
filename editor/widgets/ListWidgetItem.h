#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include "editor/widgets/AssetItemData.h"

class QLabel;
class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

// One tile of the icon list: a package's picture (its own-name PNG, else
// its own-name GIF, which plays) above the package's name, or a small
// picture file at 24 x 24 ("none" and "add" tiles are such files, named
// "无" and "添加素材"). A tile made from a picture file reports no path.
// GUI thread; owned by the list it is shown in.
class ListWidgetItem : public QWidget {
    Q_OBJECT

public:
    ListWidgetItem(const QString& path, QSize tileSize, QWidget* parent = nullptr);

    QString path() const { return mPath; }
    QString picturePath() const { return mPicturePath; }
    // The entry a drag from the tile carries; a default one unless the list
    // gave it a kind.
    const AssetItemData& itemData() const { return mData; }
    void setItemData(const AssetItemData& data) { mData = data; }

private:
    void showPictureFile(QString& name);
    void showPackagePicture();

    QVBoxLayout* mLayout = nullptr;
    QLabel* mPictureLabel = nullptr;
    QLabel* mNameLabel = nullptr;
    QString mPath;
    QString mPicturePath;
    AssetItemData mData;
};

}  // namespace KYZUVideoEngine::Cutbench
