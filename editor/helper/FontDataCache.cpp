/*
 * Keeps lookup tables between offered font names, families and font files, and answers from them.
 * The constructor joins the fixed rows with the installed families and with the fonts
 * installedFontsFor collects from fontconfig; after that the tables are only read. A fixed row
 * knows its file by bare name, which findFontFile looks for in the folders at each request, while
 * a system font carries its full path. The constructor skips system families that clash with a
 * row, so an offered name belongs to one group only.
 */
#include "editor/helper/FontDataCache.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>

#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace KYZUVideoEngine::Cutbench {

namespace {

struct FontRow {
    const char* name;
    const char* family;
    const char* file;
};

constexpr FontRow kRows[] = {
    {"宋体", "宋体", "simsun.ttc"},
    {"楷体", "楷体", "simkai.ttf"},
    {"黑体", "黑体", "simhei.ttf"},
    {"仿宋", "仿宋", "simfang.ttf"},
    {"微软雅黑 常规", "微软雅黑", "msyh.ttc"},
    {"微软雅黑 细体", "微软雅黑 Light", "msjhl.ttc"},
    {"等线 常规", "等线", "Deng.ttf"},
    {"等线 细替", "等线 Light", "Dengl.ttf"},
};

// Debian ships none of the table's faces; this one draws Chinese text.
constexpr const char* kFallbackFontFile = "wqy-microhei.ttc";

// Each folder, then its subfolders in name order.
QStringList withSubfolders(const QStringList& folders) {
    QStringList all;
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir()) continue;
        all << folder;
        QStringList below;
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) below << it.next();
        // The iterator promises no order. Sorting makes findFontFile pick the same file on each
        // run when several subfolders hold one of that name.
        below.sort();
        all << below;
    }
    return all;
}

// The interface speaks Chinese: its text clips are written in it.
constexpr const char* kProgramLanguage = "zh-cn";

// Fontconfig objects must be released by their own destroy functions. These deleters let
// unique_ptr do so on each early return, and unique_ptr does not call them for null.
struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Gives the fallback when the face lacks the property or holds it as another type, so callers need
// no error path.
int intOf(FcPattern* face, const char* object, int otherwise) {
    int value = otherwise;
    return FcPatternGetInteger(face, object, 0, &value) == FcResultMatch ? value : otherwise;
}

QString textOf(FcPattern* face, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(face, object, 0, &value) != FcResultMatch || !value) return QString();
    // The text belongs to the pattern and goes when the font set is destroyed, hence the copy into
    // a QString.
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// How far a face is from upright regular: a slant counts more than any
// weight.
int distanceFromRegular(FcPattern* face) {
    // Fontconfig weights run from 0 to 215 with regular at 80, so weight adds at most 135 and
    // cannot outweigh a slant. Upright bold (200) gives 120, regular italic gives 1000.
    const int slant = intOf(face, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN ? 0 : 1000;
    return slant + std::abs(intOf(face, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR);
}

}  // namespace

FontDataCache* FontDataCache::instance() {
    // The object is held by pointer and not deleted, so code that runs during program exit can
    // still use it. The first call needs a QGuiApplication, which QFontDatabase depends on.
    static FontDataCache* const cache = new FontDataCache(
        QFontDatabase().families(), QStandardPaths::standardLocations(QStandardPaths::FontsLocation),
        installedFontsFor(kProgramLanguage));
    return cache;
}

QList<FontDataCache::SystemFont> FontDataCache::installedFontsFor(const char* language) {
    if (!FcInit()) return {};
    const QByteArray query = QByteArray(":lang=") + language;
    const std::unique_ptr<FcPattern, PatternFree> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(query.constData())));
    // The listed faces carry only the properties named here, and the list must end with a null
    // pointer. A property read below but not named here would yield its fallback for each face.
    const std::unique_ptr<FcObjectSet, ObjectSetFree> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr));
    if (!pattern || !objects) return {};
    const std::unique_ptr<FcFontSet, FontSetFree> set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set) return {};
    struct Pick {
        QString file;
        int distance;
    };
    std::map<QString, Pick> picks;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* face = set->fonts[i];
        if (intOf(face, FC_INDEX, 0) != 0) continue;
        const QString family = textOf(face, FC_FAMILY);
        const QString file = textOf(face, FC_FILE);
        if (family.isEmpty() || file.isEmpty()) continue;
        const int distance = distanceFromRegular(face);
        const auto held = picks.find(family);
        // A tie keeps the face listed first. A family listed with weights 200 and then 80 has
        // distances 120 and 0, so the second face replaces the first.
        if (held == picks.end() || distance < held->second.distance) picks[family] = {file, distance};
    }
    QList<SystemFont> fonts;
    for (const auto& [family, pick] : picks) fonts.append({family, pick.file});
    return fonts;
}

FontDataCache::FontDataCache(const QStringList& installedFamilies, const QStringList& fontFolders,
                             const QList<SystemFont>& systemFonts)
    : mFolders(withSubfolders(fontFolders)) {
    for (const FontRow& row : kRows) {
        mNames.emplace(QString::fromUtf8(row.name), QString::fromUtf8(row.family));
        mFiles.emplace(QString::fromUtf8(row.family), QString::fromUtf8(row.file));
    }
    for (const auto& [name, family] : mNames) {
        for (const auto& [fileFamily, file] : mFiles) {
            // Name and file are joined through the family they share. emplace keeps the first name
            // if a file were ever reached twice.
            if (fileFamily == family) mReverse.emplace(file, name);
        }
    }
    // Walking the installed families rather than the rows keeps the font database's order. An
    // installed "微软雅黑" offers "微软雅黑 常规", and the break allows one name for each installed family.
    for (const QString& installed : installedFamilies) {
        if (!mFiles.count(installed)) continue;
        for (const auto& [name, family] : mNames) {
            if (family != installed) continue;
            mOffered << name;
            break;
        }
    }
    for (const SystemFont& font : systemFonts) {
        if (font.family.isEmpty() || font.file.isEmpty() || mFiles.count(font.family) ||
            mNames.count(font.family) || mSystemFiles.count(font.family))
            continue;
        mSystemFiles.emplace(font.family, font.file);
        // Keyed by the bare file name, as mReverse is. When two families share a file name, the
        // first keeps it, though both are offered.
        mSystemReverse.emplace(QFileInfo(font.file).fileName(), font.family);
        mOffered << font.family;
    }
}

QStringList FontDataCache::familyNames() const {
    return mOffered;
}

QString FontDataCache::fontFileForFamily(const QString& name) const {
    const auto system = mSystemFiles.find(name);
    // The path was recorded at construction, so its existence is checked again in case the font
    // has been removed since. A missing file gives empty text without trying the fixed rows.
    if (system != mSystemFiles.end()) return QFileInfo::exists(system->second) ? system->second : QString();
    const auto family = mNames.find(name);
    if (family == mNames.end()) return QString();
    const auto file = mFiles.find(family->second);
    return file == mFiles.end() ? QString() : findFontFile(file->second);
}

QString FontDataCache::familyForFontFile(const QString& file) const {
    // The fixed rows are asked first, so their name wins for a file name that both groups know.
    const auto found = mReverse.find(file);
    if (found != mReverse.end()) return found->second;
    const auto system = mSystemReverse.find(file);
    return system == mSystemReverse.end() ? QString() : system->second;
}

QString FontDataCache::systemFamilyOf(const QString& name) const {
    const auto found = mNames.find(name);
    return found == mNames.end() ? QString() : found->second;
}

QString FontDataCache::defaultFontFile() const {
    // The table's first family in text order is the "simfang.ttf" row's.
    const QString first = mFiles.empty() ? QString() : findFontFile(mFiles.begin()->second);
    return first.isEmpty() ? findFontFile(QString::fromUtf8(kFallbackFontFile)) : first;
}

QString FontDataCache::findFontFile(const QString& fileName) const {
    if (fileName.isEmpty()) return QString();
    // The disk is searched on each call, so a file added later to one of these folders is found,
    // but a folder created after construction is not. Earlier folders win.
    for (const QString& folder : mFolders) {
        const QString path = folder + "/" + fileName;
        if (QFileInfo::exists(path)) return path;
    }
    return QString();
}

}  // namespace KYZUVideoEngine::Cutbench
