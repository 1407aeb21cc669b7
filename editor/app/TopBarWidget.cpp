/*
 * Builds a fixed-height strip of widgets and runs the export behind its clickable label. A click
 * reaches exportEvent, which gets a folder from a FolderDialog, composes the file path and passes
 * it to the player held by the shared ProjectModel. The dialog is either the one set through
 * setFolderDialog or a modal system one made for that single call; the rest of the export is the
 * same for both.
 */
#include "editor/app/TopBarWidget.h"

#include <QDebug>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include "editor/app/FolderDialog.h"
#include "editor/helper/Theme.h"
#include "editor/helper/TimeStamps.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectPreview.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/FileDialogColumns.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

class SystemFolderDialog : public FolderDialog {
public:
    QStringList chooseFolder(const QString& title) override {
        QFileDialog dialog;
        dialog.setWindowTitle(title);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setViewMode(QFileDialog::Detail);
        // Done before exec, which blocks until the dialog closes.
        showColumnsWhole(dialog);
        // Cancelling gives an empty list, which exportEvent takes as the sign to stop.
        if (dialog.exec() != QDialog::Accepted) return {};
        return dialog.selectedFiles();
    }
};

}  // namespace

TopBarWidget::TopBarWidget(QWidget* parent) : QWidget(parent) {
    setFixedHeight(48);
    mLayout = new QHBoxLayout(this);

    mLogo = new QLabel(this);
    mLogo->setPixmap(QPixmap(QStringLiteral(":topIcons/topIcons/logo.png")));
    mLogo->setFixedSize(97, 44);
    mLogo->setScaledContents(true);

    mTutorialButton = new CPushButton(QString::fromUtf8("教程"), this);
    mTutorialButton->setFixedHeight(40);
    mTutorialButton->setBorderWidth(0);
    mTutorialButton->setTextColor(highlightColor());

    mExportLabel = new CLabel(QString::fromUtf8("导出视频"), this);
    mExportLabel->setCursor(Qt::PointingHandCursor);
    mExportLabel->setStyleSheet(
        QStringLiteral("background-color:%1;color:white;border-radius:3px;font-size:15px")
            .arg(accentColorName()));
    mExportLabel->setFixedSize(80, 32);
    mExportLabel->setAlignment(Qt::AlignCenter);

    mLayout->addWidget(mLogo);
    mLayout->addWidget(mTutorialButton);
    // Takes up the spare width, which keeps the export label at the right edge.
    mLayout->addStretch();
    mLayout->addWidget(mExportLabel);

    connect(mExportLabel, &CLabel::clicked, this, &TopBarWidget::exportEvent);
}

void TopBarWidget::setFolderDialog(FolderDialog* dialog) {
    mFolderDialog = dialog;
}

void TopBarWidget::exportEvent() {
    SystemFolderDialog systemDialog;
    // A dialog set from outside is used through its raw pointer, so it must still exist at the
    // time of a click; the local one lives until the function returns.
    FolderDialog& dialog = mFolderDialog ? *mFolderDialog : systemDialog;
    const QStringList chosen = dialog.chooseFolder(QString::fromUtf8("选择导出的文件夹"));
    if (chosen.isEmpty()) return;
    const QString path = chosen.first() + QLatin1Char('/') + currentDateTimeText() + QStringLiteral(".mp4");
    ProjectPreview* player = ProjectModel::instance()->player();
    if (!player) {
        qWarning() << "TopBarWidget::exportEvent: there is no preview player to export" << path;
        return;
    }
    player->exportVideo(path);
}

}  // namespace KYZUVideoEngine::Cutbench
