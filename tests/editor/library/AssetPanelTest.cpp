#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QStackedLayout>

#include "editor/helper/FileTypes.h"
#include "editor/helper/Settings.h"
#include "editor/library/AssetList.h"
#include "editor/library/AssetPanel.h"
#include "editor/library/FileChooser.h"
#include "editor/sound/AudioWaveforme.h"
#include "editor/sound/RecordMicrophoneWidget.h"
#include "editor/widgets/AssetItemData.h"
#include "tests/editor/widgets/WidgetFixtures.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::widgetFixture;

namespace {

const QString kFolderKey = QStringLiteral("asset/uploadFile");

// The files the waveform view loaded while the action ran, in its order.
template <class Action>
QStringList loadedWhile(Action action) {
    AudioWaveforme* waveforms = AudioWaveforme::instance();
    while (waveforms->pendingFiles() > 0) QSignalSpy(waveforms, &AudioWaveforme::audioLoaded).wait(5000);
    QSignalSpy loaded(waveforms, &AudioWaveforme::audioLoaded);
    action();
    while (waveforms->pendingFiles() > 0 && loaded.wait(5000)) {
    }
    QStringList files;
    for (const QList<QVariant>& call : loaded) files << call[0].toString();
    return files;
}

QStringList paths(const AssetList* list) {
    QStringList result;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        result << list->itemData(list->model()->index(row, 0)).path;
    return result;
}

// Answers the import dialogs with the files given, noting how each was set up.
class ImportAnswers : public ::testing::Test {
protected:
    void SetUp() override { Settings::instance().remove(kFolderKey); }
    void TearDown() override { FileChooser::setAnswer({}); }

    void answer(const QStringList& files) {
        FileChooser::setAnswer([this, files](QFileDialog& dialog) {
            titles << dialog.windowTitle();
            filters << dialog.nameFilters().join(QLatin1Char(';'));
            folders << dialog.directory().absolutePath();
            return files;
        });
    }

    QStringList titles, filters, folders;
};

using AssetPanelTest = ImportAnswers;

}  // namespace

TEST_F(AssetPanelTest, StartsWithTheDemoFilesInTheirListsAndTheAudioQueued) {
    std::unique_ptr<AssetPanel> made;
    const QStringList loaded = loadedWhile([&made] { made = std::make_unique<AssetPanel>(); });
    AssetPanel& panel = *made;
    const QString img = QCoreApplication::applicationDirPath() + QStringLiteral("/EditAsset/img/");
    EXPECT_EQ(paths(panel.allList()).size(), 7);
    EXPECT_EQ(paths(panel.imageList()).size(), 5);
    EXPECT_EQ(paths(panel.videoList()), QStringList{img + "1111.mp4"});
    EXPECT_EQ(paths(panel.audioList()), QStringList{img + "1111.mp3"});
    EXPECT_EQ(loaded, QStringList{img + "1111.mp3"});
    EXPECT_EQ(panel.listStack()->currentWidget(), panel.allList());
    const struct {
        int tab;
        AssetList* list;
    } tabs[] = {{2, panel.audioList()}, {3, panel.imageList()}, {1, panel.videoList()}, {0, panel.allList()}};
    for (const auto& t : tabs) {
        emit panel.signal_optionChanged(t.tab);
        EXPECT_EQ(panel.listStack()->currentWidget(), t.list) << t.tab;
    }
}

TEST_F(AssetPanelTest, ImportsAppendInOrderQueueOnlyAudioAndRememberTheFolder) {
    kytest::TempDir temp;
    const QString folder = kytest::qtPath(temp.file("素材 文件夹"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList files = {folder + "/v.MOV", folder + "/p.JPEG", folder + "/a.wav"};
    QFile::copy(widgetFixture("widgets_10s.mp4"), files[0]);
    QFile::copy(widgetFixture("widgets_1080p.png"), files[1]);
    QFile::copy(widgetFixture("widgets_tone.wav"), files[2]);
    AssetPanel panel;
    const QStringList demo = paths(panel.allList());

    answer(files);
    const QStringList loaded = loadedWhile([&panel] { panel.importFiles(); });
    EXPECT_EQ(paths(panel.allList()), demo + files);
    EXPECT_EQ(paths(panel.videoList()).last(), files[0]);
    EXPECT_EQ(paths(panel.imageList()).last(), files[1]);
    EXPECT_EQ(paths(panel.audioList()).last(), files[2]);
    EXPECT_EQ(loaded, QStringList{files[2]});
    EXPECT_EQ(Settings::string(kFolderKey, {}), folder);

    QString pattern;
    for (const QStringList& table : {audioSuffixes(1), imageSuffixes(1), videoSuffixes(1)})
        pattern += table.join(QLatin1Char(' ')) + QLatin1Char(' ');
    EXPECT_EQ(pattern.count(QStringLiteral("*.AVI ")), 2);
    EXPECT_EQ(titles, QStringList{QString::fromUtf8("图片视频或音频")});
    EXPECT_EQ(filters, QStringList{QString::fromUtf8("图片视频或音频(%1)").arg(pattern)});
    EXPECT_EQ(folders, QStringList{QDir(QStringLiteral(".")).absolutePath()});

    // The next import opens where the last one was; a cancel keeps it.
    answer({});
    panel.importFiles();
    EXPECT_EQ(folders.last(), folder);
    EXPECT_EQ(Settings::string(kFolderKey, {}), folder);

    // A first file of no media type is skipped, its folder still kept.
    const QString other = kytest::qtPath(temp.file("other"));
    QDir().mkpath(other);
    answer({other + "/x.txt", files[1]});
    panel.importFiles();
    EXPECT_EQ(paths(panel.allList()), demo + files + QStringList{files[1]});
    EXPECT_EQ(Settings::string(kFolderKey, {}), other);
}

TEST_F(AssetPanelTest, ARecordingEndsTheAllAndAudioLists) {
    AssetPanel panel;
    const QString wav = widgetFixture("widgets_tone.wav");
    emit panel.microphoneDialog()->signal_recordFinished(wav);
    EXPECT_EQ(paths(panel.allList()).last(), wav);
    EXPECT_EQ(paths(panel.audioList()).last(), wav);
    EXPECT_EQ(panel.audioList()->itemData(panel.audioList()->model()->index(1, 0)).kind, 2);
}
