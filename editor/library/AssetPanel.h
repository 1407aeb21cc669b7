#pragma once

#include "editor/panels/LayerSettingPanel.h"

class QStackedLayout;

namespace KYZUVideoEngine::Cutbench {

class AssetList;
class CPushButton;
class RecordMicrophoneWidget;

// The media library: the imported images, videos and audio files under
// the tabs all, video, audio and image (one list each; a file has a row in
// the all list and one in the list of its type), the microphone dialog's
// recordings, the import dialog and the seven demo files. The folder of
// the last import's first file is kept under "asset/uploadFile" and opens
// the next import. GUI thread; owned by its Qt parent.
class AssetPanel : public LayerSettingPanel {
public:
    explicit AssetPanel(QWidget* parent = nullptr);
    ~AssetPanel() override;

    // The import dialog; the chosen files are added in their order.
    void importFiles();
    // The files of an import: each the engine can read is added in order,
    // each it cannot, and each whose name is of no image, video or sound,
    // is refused (a log line names it), and then every list
    // that grew shows its first new row and one box names the refused files
    // and why.
    void addImportedFiles(const QStringList& files);
    // An image, video or audio file joins the all list and its type's list
    // (an audio file's waveform is loaded on the side); other files nothing.
    void addAssetFile(const QString& path);
    // Shows the list of a tab: 0 all, 1 video, 2 audio, 3 image.
    void setCurrentList(int index);

    AssetList* allList() const { return mAllList; }
    AssetList* videoList() const { return mVideoList; }
    AssetList* audioList() const { return mAudioList; }
    AssetList* imageList() const { return mImageList; }
    QStackedLayout* listStack() const { return mListStack; }
    RecordMicrophoneWidget* microphoneDialog() const { return mMicrophoneDialog; }
    CPushButton* recordButton() const { return mRecordButton; }
    CPushButton* uploadButton() const { return mUploadButton; }

private:
    CPushButton* mRecordButton = nullptr;
    CPushButton* mUploadButton = nullptr;
    QStackedLayout* mListStack = nullptr;
    RecordMicrophoneWidget* mMicrophoneDialog = nullptr;
    AssetList* mAllList = nullptr;
    AssetList* mAudioList = nullptr;
    AssetList* mImageList = nullptr;
    AssetList* mVideoList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
