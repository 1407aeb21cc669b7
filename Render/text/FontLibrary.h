#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace KYVideoEngine::Core {

// A FreeType library instance. FreeType libraries are not thread-safe, so
// each thread gets its own; the faces, strokers and renders made on a thread
// use that thread's instance and hold it while they live, so it outlasts
// them even when the thread ends first.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The calling thread's instance, made on first use.
    static std::shared_ptr<FontLibrary> forThisThread();

    // Null when FreeType could not start.
    FT_Library handle() const { return mLibrary; }

private:
    FT_Library mLibrary = nullptr;
};

}  // namespace KYVideoEngine::Core
