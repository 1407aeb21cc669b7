/*
 * Keeps a list of font files and two name maps whose values are indices into that list. addFont
 * fills all three under the exclusive lock, and the lookups turn a name into an index and the
 * index into a path under the shared lock. An index stays valid because files are only appended,
 * and clearFonts empties the list and both maps together. The default file is a path of its own,
 * outside the indices.
 */
#include "Render/Media/FontRegistry.h"

#include <algorithm>
#include <mutex>

#include "Render/Core/FileUtils.h"
#include "Render/log/corelog.h"
#include "Render/text/FontFaceReader.h"

namespace KYVideoEngine::Core {
namespace {

// Names of one accepted face.
struct FaceNames {
    std::string postScript;
    std::string family;
    std::string style;
};

// How deep addFontsFromFolder looks into sub-folders.
constexpr unsigned kFolderDepth = 3;

}  // namespace

FontRegistry& FontRegistry::instance() {
    static FontRegistry registry;
    return registry;
}

bool FontRegistry::addFont(const std::string& path) {
    // The file is read before the lock is taken: lookups never wait for
    // FreeType.
    FontFaceReader reader(path);
    if (!reader.isOpen()) {
        logWarn("RenderSettings: Failed to load font:%s", path.c_str());
        return false;
    }
    std::vector<FaceNames> faces;
    for (int i = 0; i < reader.faceCount(); ++i) {
        // A face that can't be read is skipped; the other faces of the file still register.
        if (!reader.readFace(i)) {
            logWarn("RenderSettings: Failed to load a font-face:%s,%s", path.c_str(),
                    reader.styleName().c_str());
            continue;
        }
        faces.push_back({reader.postScriptName(), reader.familyName(), reader.styleName()});
    }

    std::unique_lock lock(mMutex);
    // The index the file gets when any of its names is new.
    const size_t index = mFontFiles.size();
    bool added = false;
    for (const FaceNames& face : faces) {
        // emplace never replaces an entry, so the file registered first keeps a name. If file 0
        // holds Sans Bold and the next file holds Sans Bold and Sans Italic, Bold stays at 0 and
        // Italic gets 1.
        if (!face.postScript.empty() && mPostScriptFonts.emplace(face.postScript, index).second) added = true;
        if (face.family.empty()) {
            logInfo("RenderSettings: There is a font without family name");
            continue;
        }
        if (mFontFamilies[face.family].emplace(face.style, index).second) added = true;
    }
    // Until this line index is one past the end of the list, but the exclusive lock keeps lookups
    // from seeing that state.
    if (added) mFontFiles.push_back(path);
    return added;
}

size_t FontRegistry::addFonts(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) addFont(path);
    return paths.size();
}

void FontRegistry::addFontsFromFolder(const std::string& folder) {
    std::vector<std::string> paths;
    listFiles(folder, kFolderDepth, &paths);
    // Sub-folders are listed too; only files can be fonts.
    paths.erase(
        std::remove_if(paths.begin(), paths.end(), [](const std::string& p) { return !isRegularFile(p); }),
        paths.end());
    addFonts(paths);
}

void FontRegistry::setDefaultFont(const std::string& path) {
    // addFont takes the lock itself and the mutex is not recursive, so this call has to come
    // before the lock below.
    const bool added = addFont(path);
    std::unique_lock lock(mMutex);
    // A file registered earlier is as good a default as a new one: the
    // caller asked for this file.
    if (added || std::find(mFontFiles.begin(), mFontFiles.end(), path) != mFontFiles.end())
        mDefaultFontFile = path;
}

std::string FontRegistry::fontFileByName(const std::string& fileName) const {
    std::shared_lock lock(mMutex);
    for (const std::string& file : mFontFiles)
        if (fileBaseName(file, true) == fileName) return file;
    return std::string();
}

std::string FontRegistry::findFont(const std::string& family, const std::string& style,
                                   const std::string& postScriptName) const {
    std::shared_lock lock(mMutex);
    if (mFontFiles.empty()) {
        logWarn("RenderSettings: Font not set");
        return std::string();
    }
    if (family.empty()) return std::string();
    // A known PostScript name wins without a check that it belongs to the family or style.
    if (!postScriptName.empty()) {
        auto named = mPostScriptFonts.find(postScriptName);
        if (named != mPostScriptFonts.end()) return mFontFiles[named->second];
    }
    auto styles = mFontFamilies.find(family);
    if (styles == mFontFamilies.end() || styles->second.empty()) return std::string();
    auto styled = styles->second.find(style);
    // The map is sorted by style name: with Bold and Regular registered, a request for Medium gets
    // Bold.
    if (styled == styles->second.end()) styled = styles->second.begin();
    return mFontFiles[styled->second];
}

std::string FontRegistry::defaultFont() const {
    std::shared_lock lock(mMutex);
    return defaultFontLocked();
}

// The caller must already hold mMutex, shared or exclusive; taking it again on the same thread is
// not allowed.
std::string FontRegistry::defaultFontLocked() const {
    if (!mDefaultFontFile.empty()) return mDefaultFontFile;
    if (!mFontFiles.empty()) return mFontFiles.front();
    logWarn("RenderSettings: Font not set");
    return isReadableFile(kFallbackFontFile) ? std::string(kFallbackFontFile) : std::string();
}

std::string FontRegistry::fontFileOrDefault(const std::string& path) const {
    // The file system is asked before the lock is taken, so a slow disk doesn't hold up
    // registration.
    if (!path.empty() && isReadableFile(path.c_str())) return path;
    std::shared_lock lock(mMutex);
    const std::string fallback = defaultFontLocked();
    logWarn("RenderSettings: Font file \"%s\" not found, using %s", path.c_str(), fallback.c_str());
    return fallback;
}

void FontRegistry::clearFonts() {
    // The list and the maps must be emptied under one lock, or a lookup could use an index into a
    // list that is already empty.
    std::unique_lock lock(mMutex);
    mFontFiles.clear();
    mFontFamilies.clear();
    mPostScriptFonts.clear();
}

size_t FontRegistry::fontCount() const {
    std::shared_lock lock(mMutex);
    return mFontFiles.size();
}

}  // namespace KYVideoEngine::Core
