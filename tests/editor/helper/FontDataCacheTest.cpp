/*
 * Tests the table that links font family names with font files, first on made-up installations and
 * then on the machine's own. A FontDataCache built by hand takes the families the system reports,
 * the folders to search and, optionally, pairs of system family and file. The tests then ask it in
 * both directions, from family to file and from file to family, and for the default file. Tests
 * that use instance() depend on the fonts installed where they run.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "editor/helper/FontDataCache.h"
#include "tests/support/TempDir.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A font folder holding empty files of the names, some in subfolders.
class FontFolder {
public:
    // The files are empty, so only their names and their presence can decide a result. They vanish
    // with the object, which therefore has to outlive the lookups.
    explicit FontFolder(std::initializer_list<const char*> files) {
        for (const char* file : files) mDir.write(file, "");
    }
    QString path() const { return QString::fromStdString(mDir.path().string()); }
    QString file(const char* name) const { return path() + "/" + name; }

private:
    kytest::TempDir mDir;
};

}  // namespace

TEST(FontDataCache, OnlyInstalledFacesAreOfferedUnderTheirNames) {
    const FontFolder folder({"simfang.ttf"});
    // The system's "Light" name is offered under the table's own Chinese name, and DejaVu Sans,
    // which is not in the table, is dropped.
    const FontDataCache table({u("仿宋"), u("DejaVu Sans"), u("微软雅黑 Light")}, {folder.path()});
    EXPECT_EQ(table.familyNames(), QStringList({u("仿宋"), u("微软雅黑 细体")}));
    EXPECT_EQ(table.defaultFontFile(), folder.file("simfang.ttf"));
    EXPECT_EQ(table.fontFileForFamily(u("仿宋")), folder.file("simfang.ttf"));
    EXPECT_EQ(table.fontFileForFamily(u("黑体")), QString()) << "its file is in no folder";
    EXPECT_EQ(table.fontFileForFamily(u("Arial")), QString());
}

TEST(FontDataCache, FilesAndFamiliesNameTheirRows) {
    // Built with no families and no folders, so the answers come from the built-in rows alone.
    const FontDataCache table({}, {});
    struct Case {
        QString file, name;
    };
    // Only the bare file name matches a row; the same name with a folder in front gives an empty
    // string.
    const Case cases[] = {
        {"simsun.ttc", u("宋体")},         {"Dengl.ttf", u("等线 细替")},
        {"msjhl.ttc", u("微软雅黑 细体")}, {"/usr/share/fonts/simsun.ttc", QString()},
        {"arial.ttf", QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(table.familyForFontFile(c.file), c.name) << c.file.toStdString();
    // The lookup runs one way, from the offered name to the system's; a system name passed in
    // finds nothing.
    EXPECT_EQ(table.systemFamilyOf(u("微软雅黑 细体")), u("微软雅黑 Light"));
    EXPECT_EQ(table.systemFamilyOf(u("微软雅黑 Light")), QString());
}

// Debian has none of the table's faces; WenQuanYi Micro Hei draws Chinese.
TEST(FontDataCache, WithoutTheTablesDefaultFaceTheDefaultIsWenQuanYiMicroHei) {
    const FontFolder empty({});
    const FontFolder wqy({"truetype/wqy/wqy-microhei.ttc"});
    const FontFolder both({"wqy-microhei.ttc", "simfang.ttf"});
    struct Case {
        const char* what;
        QStringList folders;
        QString file;
    };
    // The search goes into subfolders and passes over a folder that does not exist. When both
    // fonts are present the table's face wins, although the other file is listed first.
    const Case cases[] = {
        {"only WenQuanYi, in a package's subfolder",
         {empty.path(), wqy.path()},
         wqy.file("truetype/wqy/wqy-microhei.ttc")},
        {"the table's face first", {both.path()}, both.file("simfang.ttf")},
        {"neither", {empty.path(), QStringLiteral("/nowhere")}, QString()},
    };
    for (const Case& c : cases) {
        const FontDataCache table({}, c.folders);
        EXPECT_EQ(table.defaultFontFile(), c.file) << c.what;
        // No families were passed in, so none are offered even where a default file was found.
        EXPECT_TRUE(table.familyNames().isEmpty()) << c.what;
    }
}

TEST(FontDataCache, TheProgramsTableFindsTheInstalledWenQuanYiFile) {
    // Uses the shared table built from the real system, so this passes only where the WenQuanYi
    // font package is installed.
    const QString file = FontDataCache::instance()->defaultFontFile();
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("wqy-microhei.ttc"));
    EXPECT_TRUE(QFileInfo::exists(file));
}

// Beside the eight faces: the installed families that draw Chinese, each
// under its family name with its file.
TEST(FontDataCache, SystemFamiliesAreOfferedAfterTheTablesFacesWithTheirFiles) {
    const FontFolder folder({"simfang.ttf", "round.ttf"});
    // Four pairs, three of them special: the second repeats a family the table already has, the
    // third names Round Sans again with another file, and the fourth points to a file that does
    // not exist.
    const FontDataCache table({u("仿宋")}, {folder.path()},
                              {{u("Round Sans"), folder.file("round.ttf")},
                               {u("仿宋"), folder.file("round.ttf")},
                               {u("Round Sans"), folder.file("simfang.ttf")},
                               {u("Gone Sans"), folder.file("gone.ttf")}});
    EXPECT_EQ(table.familyNames(), QStringList({u("仿宋"), u("Round Sans"), u("Gone Sans")}))
        << "a family of the table, or one named twice, is offered once";
    // The first pair for a name counts, so Round Sans keeps round.ttf and does not move to
    // simfang.ttf.
    EXPECT_EQ(table.fontFileForFamily(u("Round Sans")), folder.file("round.ttf"));
    // The table's own file stands against the system pair that gives this family round.ttf.
    EXPECT_EQ(table.fontFileForFamily(u("仿宋")), folder.file("simfang.ttf"));
    EXPECT_EQ(table.fontFileForFamily(u("Gone Sans")), QString()) << "its file is not there";
    EXPECT_EQ(table.familyForFontFile(QStringLiteral("round.ttf")), u("Round Sans"));
    EXPECT_EQ(table.familyForFontFile(QStringLiteral("simfang.ttf")), u("仿宋"));
}

// This machine has none of the eight faces: the box lists what the system
// has that draws Chinese, WenQuanYi Micro Hei among them, and the default
// font file names it back.
TEST(FontDataCache, TheProgramsTableOffersTheInstalledChineseFamilies) {
    const FontDataCache* table = FontDataCache::instance();
    const QString wqy = QStringLiteral("WenQuanYi Micro Hei");
    EXPECT_TRUE(table->familyNames().contains(wqy)) << table->familyNames().join(", ").toStdString();
    EXPECT_EQ(QFileInfo(table->fontFileForFamily(wqy)).fileName(), QStringLiteral("wqy-microhei.ttc"));
    // A round trip: the default file's bare name must lead back to a family that is on offer.
    EXPECT_EQ(table->familyForFontFile(QFileInfo(table->defaultFontFile()).fileName()), wqy);
    // DejaVu draws no Chinese; the collection's second face is not drawn.
    EXPECT_FALSE(table->familyNames().contains(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(table->familyNames().contains(QStringLiteral("WenQuanYi Micro Hei Mono")));
}
