/*
 * Keeps the background choices as model rows and passes the chosen picture's path to the preview
 * player. The constructor adds two fixed rows, and imports append the rest behind them. A
 * selection goes to onItemSelected, which decides by row number alone whether to clear, import or
 * show.
 */
#include "editor/panels/BackgroundList.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardItemModel>

#include "editor/helper/FileTypes.h"
#include "editor/helper/Settings.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectPreview.h"
#include "editor/panels/BackgroundItemData.h"
#include "editor/panels/BackgroundListDelegate.h"
#include "editor/widgets/FileChooser.h"
#include "editor/widgets/FileDialogColumns.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kUploadFolderKey = "asset/uploadFile";

void showBackgroundImage(const QString& path) {
    // Does nothing while the project has no player; an empty path is passed on like any other.
    if (ProjectPreview* player = ProjectModel::instance()->player()) player->setBackgroundImage(path);
}

}  // namespace

BackgroundList::BackgroundList(QWidget* parent)
    : DragListView(parent), mDelegate(new BackgroundListDelegate(QSize(160, 110))) {
    mDelegate->setParent(this);
    setMovement(QListView::Free);
    setDragDropMode(QAbstractItemView::DragOnly);
    setItemDragEnabled(false);
    mDelegate->setImageHeight(80);
    setItemDelegate(mDelegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setResizeMode(QListView::Adjust);
    setSpacing(8);
    // These two must stay first and in this order, because onItemSelected knows them only by rows
    // 0 and 1. Their empty paths leave them without pictures, just a caption.
    addBackground(QString(), QString::fromUtf8("无"));
    addBackground(QString(), QString::fromUtf8("添加"));
    connect(this, &CListView::signal_selectedItem, this, &BackgroundList::onItemSelected);
}

BackgroundList::~BackgroundList() = default;

void BackgroundList::addBackground(const QString& imagePath, const QString& caption) {
    auto* row = new QStandardItem();
    // The picture is read and blurred here, once per row, so painting needs no file access. The
    // delegate and onItemSelected both read this value back from Qt::UserRole.
    row->setData(QVariant::fromValue(BackgroundItemData(imagePath, caption)), Qt::UserRole);
    itemModel()->appendRow(row);
    refreshModel();
}

void BackgroundList::addBackgrounds(const QStringList& imagePaths) {
    for (const QString& path : imagePaths) addBackground(path, QString());
    refreshModel();
}

void BackgroundList::importBackgroundFile() {
    const QString last = Settings::string(QString::fromLatin1(kUploadFolderKey), QString());
    QFileDialog dialog(this, QString(), QString(), QString());
    dialog.setWindowTitle(QString::fromUtf8("图片"));
    // Without a remembered folder the dialog opens in the working directory.
    dialog.setDirectory(last.isEmpty() ? QStringLiteral(".") : last);
    QString pattern;
    // Name filters separate patterns by spaces, so entries a and b become "a b " inside the
    // brackets.
    for (const QString& entry : imageSuffixes(1)) pattern += entry + QLatin1Char(' ');
    dialog.setNameFilter(QString::fromUtf8("图片(%1)").arg(pattern));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(QFileDialog::Detail);
    showColumnsWhole(dialog);
    const QStringList files = FileChooser::run(dialog);
    // With nothing chosen, both the rows and the remembered folder stay as they were.
    if (files.isEmpty()) return;
    addBackgrounds(files);
    // Choosing /a/b/1.png first stores /a/b, the folder the next import opens in.
    Settings::setString(QString::fromLatin1(kUploadFolderKey),
                        QFileInfo(files.first()).absoluteDir().absolutePath());
}

void BackgroundList::onItemSelected(QModelIndex& index) {
    if (!index.isValid()) return;
    if (index.row() == 0) {
        showBackgroundImage(QString());
    } else if (index.row() == 1) {
        // Importing only appends rows; the player gets a new picture once its row is selected.
        importBackgroundFile();
    } else {
        showBackgroundImage(index.data(Qt::UserRole).value<BackgroundItemData>().imagePath);
    }
}

}  // namespace KYZUVideoEngine::Cutbench
