// The file dialogs as the program opens them, under the zh_CN locale with
// the program's translations installed: Qt's own texts speak Chinese and the
// detail view shows sizes, kinds and dates whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "editor/app/TopBarWidget.h"
#include "editor/app/Translations.h"
#include "editor/helper/Settings.h"
#include "editor/helper/UserNotice.h"
#include "editor/panels/AssetList.h"
#include "editor/library/AssetPanel.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/FileChooser.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// A late-December evening: two-digit day, month and hour.
const QDateTime kModified(QDate(2026, 12, 28), QTime(23, 58, 58));

// A folder of files of three sizes and a subfolder, all modified at kModified.
class MediaFolder {
public:
    // The subfolder gets its time by a system call, because setFileTime works on an open file and
    // a folder cannot be opened that way. Its time is set after it is made and nothing is put into
    // it later, as a new entry would change it again.
    MediaFolder() {
        write("clip.mp4", 83456);
        write("picture.png", 512);
        write("sound.mp3", 5 * 1024 * 1024 + 123);
        const QString folder = path() + QString::fromUtf8("/子文件夹");
        QDir().mkdir(folder);
        const timespec times[2] = {{kModified.toSecsSinceEpoch(), 0}, {kModified.toSecsSinceEpoch(), 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
    }
    QString path() const { return QString::fromStdString(mDir.path().string()); }

private:
    // Only the size matters, so the file is resized without writing any content. The time is set
    // after the resize, which would otherwise replace it with the present. A failed ASSERT leaves
    // only this function, not the constructor calling it.
    void write(const char* name, qint64 size) {
        QFile file(path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
        file.setFileTime(kModified, QFileDevice::FileModificationTime);
    }

    kytest::TempDir mDir;
};

// Finds the view by the object name Qt's own dialog gives it, so this works with the widget dialog
// and not with a native one. Throwing fails the test without following a null pointer.
QTreeView& detailView(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) throw std::runtime_error("the dialog has no detail view");
    return *view;
}

// Waits until the shown folder lists its entries with their dates.
bool waitForEntries(QFileDialog& dialog, int entries) {
    // The file system model fills in from a background thread, so events must run until the rows
    // arrive. The count has to match exactly: an entry too many times out and returns false just
    // as a missing one does.
    QTreeView& view = detailView(dialog);
    return QTest::qWaitFor([&view, entries] {
        const QAbstractItemModel* model = view.model();
        if (model->rowCount(view.rootIndex()) != entries) return false;
        for (int row = 0; row < entries; ++row) {
            // Column 3 is the modification date, the last of the four columns.
            if (model->index(row, 3, view.rootIndex()).data().toString().isEmpty()) return false;
        }
        return true;
    });
}

// What a shown dialog says and whether its columns show whole.
struct DialogLook {
    QString acceptButton;
    QString cancelButton;
    QString typeLabel;
    QStringList headers;
    // One message for each column narrower than its contents, and one if the view scrolls
    // sideways; empty means that all fits.
    QStringList cutColumns;
    QStringList shownSizes;
};

// A button or label that is not found leaves its text empty, so the caller's comparison reports
// it. Call it only once the entries are listed, since the widths are measured from the rows
// present.
DialogLook lookAt(QFileDialog& dialog) {
    DialogLook look;
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons) {
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Open)) look.acceptButton = accept->text();
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            look.cancelButton = cancel->text();
    }
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel")))
        look.typeLabel = label->text();
    QTreeView& view = detailView(dialog);
    const QHeaderView* header = view.header();
    for (int column = 0; column < header->count(); ++column) {
        look.headers << view.model()->headerData(column, Qt::Horizontal).toString();
        // The name column gives its header text but is not measured.
        if (column == 0) continue;
        // Takes the widest of the header and the cells. With a header of 60, cells of 90 and 130
        // and a section of 100, needed ends at 130 and the column is reported as cut.
        int needed = header->sectionSizeHint(column);
        for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row)
            needed = std::max(
                needed, view.sizeHintForIndex(view.model()->index(row, column, view.rootIndex())).width());
        if (needed > header->sectionSize(column)) {
            look.cutColumns << QStringLiteral("%1 needs %2, has %3")
                                   .arg(look.headers.last())
                                   .arg(needed)
                                   .arg(header->sectionSize(column));
        }
    }
    // Each column can be wide enough and the last still lie outside the view, which only the
    // scroll range shows.
    if (view.horizontalScrollBar()->maximum() > 0)
        look.cutColumns
            << QStringLiteral("the view scrolls sideways by %1").arg(view.horizontalScrollBar()->maximum());
    for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row)
        look.shownSizes << view.model()->index(row, 1, view.rootIndex()).data().toString();
    return look;
}

class FileDialogs : public ::testing::Test {
protected:
    // Qt takes the system locale from the environment, so it must be set before the program
    // starts. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(QLocale::system().name(), QStringLiteral("zh_CN"))
            << "the test runs under the zh_CN locale";
    }
    // The answers capture locals of the test by reference, so none may outlive it.
    void TearDown() override { FileChooser::setAnswer({}); }
    // One folder for every test: a dialog without a folder of its own opens
    // where the last one closed.
    static void SetUpTestSuite() { sFolder = new MediaFolder; }
    static void TearDownTestSuite() {
        delete sFolder;
        sFolder = nullptr;
    }
    static QString folder() { return sFolder->path(); }

    // googletest builds a new fixture for each test, so the translations are in place before SetUp
    // and last until after TearDown.
    const Translations mTranslations;
    static MediaFolder* sFolder;
};

MediaFolder* FileDialogs::sFolder = nullptr;

}  // namespace

TEST_F(FileDialogs, TheUploadDialogSpeaksChineseAndShowsItsColumnsWhole) {
    Settings::setString(QStringLiteral("asset/uploadFile"), folder());
    AssetPanel panel;
    DialogLook look;
    bool listed = false;
    // The dialog arrives unshown, so the answer shows it, examines it and closes it itself. The
    // empty list it returns stands for a cancel, and nothing is imported.
    FileChooser::setAnswer([&](QFileDialog& dialog) {
        dialog.show();
        // The look is taken even if the wait fails, so listed has to be asserted before any of the
        // texts is judged.
        listed = QTest::qWaitForWindowExposed(&dialog) && waitForEntries(dialog, 4);
        look = lookAt(dialog);
        dialog.reject();
        return QStringList();
    });
    panel.uploadButton()->click();
    ASSERT_TRUE(listed) << "the dialog does not list the folder's four entries";

    EXPECT_EQ(look.acceptButton, QString::fromUtf8("打开(&O)"));
    EXPECT_EQ(look.cancelButton, QString::fromUtf8("取消"));
    EXPECT_EQ(look.typeLabel, QString::fromUtf8("文件类型："));
    EXPECT_EQ(look.headers, QString::fromUtf8("名称 体积 类型 修改日期").split(QLatin1Char(' ')));
    EXPECT_TRUE(look.cutColumns.isEmpty()) << look.cutColumns.join(QStringLiteral("; ")).toStdString();
    // The clip's 83456 bytes divided by 1024 are 81.5, shown with two decimals.
    EXPECT_TRUE(look.shownSizes.contains(QStringLiteral("81.50 KiB")))
        << look.shownSizes.join(QLatin1Char(',')).toStdString();
}

// The media import's filter, as its dialog applies it: every kind the
// engine reads, in whatever case its name is written, and nothing else.
TEST_F(FileDialogs, TheUploadDialogListsEveryKindTheEngineReadsInAnyCase) {
    // Must stay in alphabetical order regardless of case: only the listed names are sorted before
    // the two lists are compared. The initials a to u keep that easy to see.
    const QStringList media = {"a.mkv",  "B.MKV", "c.webm", "d.ts",   "e.MTS",  "f.mpg",  "g.m4a",
                               "h.flac", "i.ogg", "j.opus", "k.tif",  "l.webp", "m.JPEG", "n.Jpeg",
                               "o.Mp4",  "p.wmv", "q.3gp",  "r.m2ts", "s.aac",  "t.TIFF", "u.mpeg"};
    // A foreign suffix, no suffix at all, and a media suffix that is not the last one.
    const QStringList others = {"notes.txt", "README", "clip.mp4.part"};
    const kytest::TempDir temp;
    const QString shown = QString::fromStdString(temp.path().string());
    // Opening for writing creates the file, and the temporary closes it at once. Empty files will
    // do, as the dialog filters by name.
    for (const QString& name : media + others)
        QFile(shown + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
    Settings::setString(QStringLiteral("asset/uploadFile"), shown);
    AssetPanel panel;
    QStringList listed;
    FileChooser::setAnswer([&](QFileDialog& dialog) {
        dialog.show();
        // Exactly 21 entries are awaited. If one of the other three files were shown as well, the
        // wait would time out and listed would stay empty.
        if (QTest::qWaitForWindowExposed(&dialog) && waitForEntries(dialog, media.size())) {
            QTreeView& view = detailView(dialog);
            for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row)
                listed << view.model()->index(row, 0, view.rootIndex()).data().toString();
        }
        dialog.reject();
        return QStringList();
    });
    panel.uploadButton()->click();
    // The temporary folder belongs to this test alone, so the setting goes back to the folder the
    // whole suite shares.
    Settings::setString(QStringLiteral("asset/uploadFile"), folder());
    listed.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, media) << listed.join(' ').toStdString();
}

// Names typed into the import dialog, one of a kind its filter hides: the
// dialog itself would hand on only the file it lists; the import takes
// that one and refuses the other with its message.
TEST_F(FileDialogs, ANameOfAnotherKindTypedBesideAClipIsRefusedWithTheImportsMessage) {
    const kytest::TempDir temp;
    const QString shown = QString::fromStdString(temp.path().string());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KY_FIXTURE_DIR "/kind_clip.mkv"), shown + "/clip.mkv"));
    QFile(shown + "/notes.txt").open(QIODevice::WriteOnly);
    Settings::setString(QStringLiteral("asset/uploadFile"), shown);
    AssetPanel panel;
    // Counted beforehand, so the test does not depend on how many rows the panel starts with.
    const int rows = panel.allList()->rowCount();
    QStringList told;
    // Collects the messages in place of showing them. The sink refers to a local, so it is removed
    // right after the click, before an ASSERT can leave the test.
    UserNotice::setSink([&told](QWidget*, const QString&, const QString& text) { told << text; });
    bool typed = false;
    QTimer poll;
    // The click further down blocks in the dialog's own event loop, so the typing has to come from
    // a timer that fires inside that loop. Until a file dialog is the active modal widget, a tick
    // does nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Stopped first, because the waits below run events and a further tick would enter this
        // handler again.
        poll.stop();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Only one entry is expected, as the filter hides notes.txt.
        typed = QTest::qWaitForWindowExposed(dialog) && waitForEntries(*dialog, 1) && edit;
        if (!typed) {
            // Without closing the dialog here, the click that opened it would never return.
            dialog->reject();
            return;
        }
        // Quoted names separated by a blank are how the dialog takes several files in one line.
        QTest::keyClicks(edit, QStringLiteral("\"clip.mkv\" \"notes.txt\""));
        // On a desktop the dialog selects the listed file a typed name
        // matches as it is typed (here the view's selection is made so).
        QTreeView& view = detailView(*dialog);
        view.selectionModel()->select(view.model()->index(0, 0, view.rootIndex()),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Return accepts the dialog, which ends its loop and lets the click return.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    poll.start(20);
    panel.uploadButton()->click();
    UserNotice::setSink({});
    Settings::setString(QStringLiteral("asset/uploadFile"), folder());
    ASSERT_TRUE(typed) << "the dialog did not list the folder";
    EXPECT_EQ(panel.allList()->rowCount(), rows + 1) << "the clip is in";
    // Exactly one message, so the clip was taken without a word; it also makes front() valid
    // below.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told.front().endsWith(QString::fromUtf8("notes.txt：不是图片、视频或音频文件（不支持 .txt 文件）")))
        << told.front().toStdString();
}

TEST_F(FileDialogs, TheExportFolderDialogShowsItsColumnsWhole) {
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the first ASSERT.
    const QString working = QDir::currentPath();
    QDir::setCurrent(folder());
    TopBarWidget bar;
    DialogLook look;
    bool listed = false;
    // The export asks modally: the look is taken inside the dialog's own loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        // Four entries mean that the files are listed beside the subfolder, although a folder is
        // being asked for.
        listed = QTest::qWaitForWindowExposed(dialog) && waitForEntries(*dialog, 4);
        look = lookAt(*dialog);
        // Rejecting ends the modal loop, so exportEvent returns.
        dialog->reject();
    });
    poll.start(20);
    bar.exportEvent();
    QDir::setCurrent(working);
    ASSERT_TRUE(listed) << "the dialog does not list the folder's four entries";

    EXPECT_EQ(look.headers, QString::fromUtf8("名称 体积 类型 修改日期").split(QLatin1Char(' ')));
    EXPECT_TRUE(look.cutColumns.isEmpty()) << look.cutColumns.join(QStringLiteral("; ")).toStdString();
}

TEST(Translations, WithoutQtsOwnTranslationsTheProgramsStillLoadAndALineSaysSo) {
    // Must exist before the translations are loaded, since the warning is raised while they are
    // constructed.
    kytest::QtMessages messages;
    const kytest::TempDir empty;
    {
        // The inner scope lets the translations be destroyed before the last check. The empty
        // folder stands where Qt's own translation files would be looked for.
        const Translations translations(QString::fromStdString(empty.path().string()));
        EXPECT_EQ(translations.installedCount(), 2);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
        // translate gives back the source text when no translation is found, so this text staying
        // English shows that Qt's own file is absent.
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Files of type:"),
                  QStringLiteral("Files of type:"));
    }
    const QStringList warnings = messages.lines(QtWarningMsg);
    // One warning and no more; the assertion also guards the index on the next line.
    ASSERT_EQ(warnings.size(), 1) << messages.all().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("qtbase_zh_CN.qm"))) << warnings[0].toStdString();
    // The translations are gone with their scope, so the text that was Chinese inside it is the
    // English source again.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
