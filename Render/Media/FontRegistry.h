#pragma once

#include <cstddef>
#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

namespace KYVideoEngine::Core {

// The process-wide list of font files through which text finds a file by
// PostScript name, family and style. It only grows while the engine runs.
// Registration and lookups may come from different threads (an edit
// manager initialising while another one renders), so a reader-writer lock
// guards it.
class FontRegistry {
public:
    // The DejaVu Sans file of the system, handed out when no font at all is
    // registered.
    static constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The one registry of the process.
    static FontRegistry& instance();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Registers every acceptable face of the file under its PostScript name
    // and under its family and style; true when any name was new. A file
    // whose names are all known already is not appended again.
    bool addFont(const std::string& path);
    // addFont for each path in order; the number of paths given.
    size_t addFonts(const std::vector<std::string>& paths);
    // Every file found in the folder up to three levels deep.
    void addFontsFromFolder(const std::string& folder);
    // Registers the file and makes it the default; a file registered before
    // becomes the default as well. A file that cannot be read leaves the
    // default as it was.
    void setDefaultFont(const std::string& path);

    // The first registered file whose name (with extension) is fileName.
    std::string fontFileByName(const std::string& fileName) const;
    // The PostScript name's file when known, else the family's file of that
    // style, else the family's file whose style sorts first; empty for an
    // empty or unknown family.
    std::string findFont(const std::string& family, const std::string& style,
                         const std::string& postScriptName) const;
    // The default file, else the first registered one; with none registered,
    // the system's DejaVu Sans (empty when that is missing too), after a
    // warning.
    std::string defaultFont() const;
    // path when it names a readable file; otherwise, with a warning,
    // defaultFont ().
    std::string fontFileOrDefault(const std::string& path) const;

    // Forgets every registered file; the default file stays.
    void clearFonts();
    size_t fontCount() const;

private:
    FontRegistry() = default;
    std::string defaultFontLocked() const;

    mutable std::shared_mutex mMutex;
    std::vector<std::string> mFontFiles;
    std::map<std::string, size_t> mPostScriptFonts;
    std::map<std::string, std::map<std::string, size_t>> mFontFamilies;
    std::string mDefaultFontFile;
};

}  // namespace KYVideoEngine::Core
