#include "editor/helper/FontDataCache.h"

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
        below.sort();
        all << below;
    }
    return all;
}

}  // namespace

FontDataCache* FontDataCache::instance() {
    static FontDataCache* const cache = new FontDataCache(
        QFontDatabase().families(), QStandardPaths::standardLocations(QStandardPaths::FontsLocation));
    return cache;
}

FontDataCache::FontDataCache(const QStringList& installedFamilies, const QStringList& fontFolders)
    : mFolders(withSubfolders(fontFolders)) {
    for (const FontRow& row : kRows) {
        mNames.emplace(QString::fromUtf8(row.name), QString::fromUtf8(row.family));
        mFiles.emplace(QString::fromUtf8(row.family), QString::fromUtf8(row.file));
    }
    for (const auto& [name, family] : mNames) {
        for (const auto& [fileFamily, file] : mFiles) {
            if (fileFamily == family) mReverse.emplace(file, name);
        }
    }
    for (const QString& installed : installedFamilies) {
        if (!mFiles.count(installed)) continue;
        for (const auto& [name, family] : mNames) {
            if (family != installed) continue;
            mOffered << name;
            break;
        }
    }
}

QStringList FontDataCache::familyNames() const {
    return mOffered;
}

QString FontDataCache::fontFileForFamily(const QString& name) const {
    const auto family = mNames.find(name);
    if (family == mNames.end()) return QString();
    const auto file = mFiles.find(family->second);
    return file == mFiles.end() ? QString() : findFontFile(file->second);
}

QString FontDataCache::familyForFontFile(const QString& file) const {
    const auto found = mReverse.find(file);
    return found == mReverse.end() ? QString() : found->second;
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
    for (const QString& folder : mFolders) {
        const QString path = folder + "/" + fileName;
        if (QFileInfo::exists(path)) return path;
    }
    return QString();
}

}  // namespace KYZUVideoEngine::Cutbench
