#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace KYVideoEngine::Core {

class FontLibrary;

// One face of a font file kept open for layout and painting (which face to
// take is FontFaceReader's to tell). Opened with the calling thread's
// FreeType instance, it must be used and released on that thread.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Face index of the file at path; null on failure, with FreeType's error
    // code in error when given.
    static std::unique_ptr<FontFace> open(const std::string& path, long index, FT_Error* error = nullptr);

    const std::string& path() const { return mPath; }
    long index() const { return mIndex; }
    FT_Face handle() const { return mFace; }

private:
    FontFace(std::shared_ptr<FontLibrary> library, FT_Face face, std::string path, long index);

    std::shared_ptr<FontLibrary> mLibrary;
    FT_Face mFace;
    std::string mPath;
    long mIndex;
};

}  // namespace KYVideoEngine::Core
