#include "editor/library/AssetPanel.h"

#include <vector>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/FileTypes.h"
#include "editor/helper/RefusedFiles.h"
#include "editor/helper/Settings.h"
#include "editor/helper/TrackContentType.h"
#include "editor/panels/AssetList.h"
#include "editor/sound/AudioWaveforme.h"
#include "editor/sound/RecordMicrophoneWidget.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/FileChooser.h"
#include "editor/widgets/FileDialogColumns.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kUploadFolderKey = "asset/uploadFile";

CPushButton* topBarButton(const QString& text, const QString& icon) {
    auto* button = new CPushButton(text);
    button->setTextColor(QColor(QStringLiteral("#005CFF")));
    button->setIconPath(icon);
    button->setFontPixelSize(13);
    button->setFixedSize(60, 25);
    return button;
}

QStringList tabTitles() {
    return {QString::fromUtf8("全部"), QString::fromUtf8("视频"), QString::fromUtf8("音频"),
            QString::fromUtf8("图片")};
}

QStringList tabIcons(const char* suffix) {
    QStringList icons;
    for (const char* name : {"all", "video", "music", "image"})
        icons
            << QStringLiteral(":/topIcons/topIcons/%1%2.png").arg(QLatin1String(name), QLatin1String(suffix));
    return icons;
}

}  // namespace

AssetPanel::AssetPanel(QWidget* parent)
    : LayerSettingPanel(tabTitles(), tabIcons(""), tabIcons("_active"), parent) {
    mMicrophoneDialog = new RecordMicrophoneWidget(this);
    mRecordButton =
        topBarButton(QString::fromUtf8("录音"), QStringLiteral(":topIcons/topIcons/microphone.png"));
    mUploadButton = topBarButton(QString::fromUtf8("上传"), QStringLiteral(":topIcons/topIcons/upload.png"));
    topLayout()->addStretch();
    topLayout()->addWidget(mRecordButton);
    topLayout()->addWidget(mUploadButton);
    connect(mUploadButton, &QAbstractButton::clicked, this, &AssetPanel::importFiles);
    connect(mRecordButton, &QAbstractButton::clicked, mMicrophoneDialog, &QWidget::show);
    connect(mMicrophoneDialog, &RecordMicrophoneWidget::signal_recordFinished, this,
            &AssetPanel::addAssetFile);

    mListStack = new QStackedLayout;
    mListStack->setContentsMargins(0, 0, 0, 0);
    mMainLayout->addLayout(mListStack);
    mAllList = new AssetList;
    mAudioList = new AssetList;
    mImageList = new AssetList;
    mVideoList = new AssetList;
    for (AssetList* list : {mAllList, mVideoList, mAudioList, mImageList}) mListStack->addWidget(list);
    connect(this, &LayerSettingPanel::signal_optionChanged, this, &AssetPanel::setCurrentList);

    for (const QString& file : demoMediaFiles()) addAssetFile(file);
}

AssetPanel::~AssetPanel() = default;

void AssetPanel::addAssetFile(const QString& path) {
    const int type = fileTypeOf(path);
    if (type == 0) return;
    mAllList->addFile(path);
    switch (type) {
        case 1:
            mImageList->addFile(path);
            break;
        case 2:
            mVideoList->addFile(path);
            break;
        default:
            mAudioList->addFile(path);
            AudioWaveforme::instance()->loadAudio(path);
            break;
    }
}

void AssetPanel::importFiles() {
    const QString last = Settings::string(QString::fromLatin1(kUploadFolderKey), QString());
    QFileDialog dialog(this, QString(), QString(), QString());
    dialog.setWindowTitle(QString::fromUtf8("图片视频或音频"));
    dialog.setDirectory(last.isEmpty() ? QStringLiteral(".") : last);
    QString pattern;
    for (const QStringList& table : {audioSuffixes(1), imageSuffixes(1), videoSuffixes(1)})
        for (const QString& entry : table) pattern += entry + QLatin1Char(' ');
    dialog.setNameFilter(QString::fromUtf8("图片视频或音频(%1)").arg(pattern));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(QFileDialog::Detail);
    showColumnsWhole(dialog);
    // A typed name of another kind reaches the refusal, which says why.
    const QStringList files = FileChooser::run(dialog, true);
    if (files.isEmpty()) return;
    addImportedFiles(files);
    Settings::setString(QString::fromLatin1(kUploadFolderKey),
                        QFileInfo(files.first()).absoluteDir().absolutePath());
}

void AssetPanel::addImportedFiles(const QStringList& files) {
    const std::vector<AssetList*> lists = {mAllList, mVideoList, mAudioList, mImageList};
    std::vector<int> firstNew;
    for (AssetList* list : lists) firstNew.push_back(list->rowCount());
    RefusedFiles refused;
    for (const QString& file : files) {
        if (!refused.refusesImport(file)) addAssetFile(file);
    }
    // New rows go at the end of the lists, out of sight of a full list.
    for (size_t i = 0; i < lists.size(); ++i) lists[i]->showFromRow(firstNew[i]);
    refused.report(this);
}

void AssetPanel::setCurrentList(int index) {
    mListStack->setCurrentIndex(index);
}

}  // namespace KYZUVideoEngine::Cutbench
