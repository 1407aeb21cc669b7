#pragma once

#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace KYVideoEngine::Core {

// Reads what the font registry needs of a font file through FreeType: how
// many faces it holds (a collection holds several) and each face's
// PostScript, family and style names. A face is accepted when FreeType opens
// it and its outlines scale; bitmap-only faces are refused.
class FontFaceReader {
public:
    explicit FontFaceReader(const std::string& path);
    ~FontFaceReader();
    FontFaceReader(const FontFaceReader&) = delete;
    FontFaceReader& operator=(const FontFaceReader&) = delete;

    // FreeType recognised the file as a font.
    bool isOpen() const { return mFaceCount > 0; }
    int faceCount() const { return mFaceCount; }

    // Reads face index; true when it is accepted. The names are those of the
    // face last read (empty when FreeType could not open it), also of a
    // refused one.
    bool readFace(int index);
    const std::string& postScriptName() const { return mPostScriptName; }
    const std::string& familyName() const { return mFamilyName; }
    const std::string& styleName() const { return mStyleName; }
    // FreeType's error code of the last open: of the file in the
    // constructor, of the face in readFace. 0 after a successful open, also
    // for a face refused because it cannot scale.
    int lastError() const { return mLastError; }

private:
    static void doneLibrary(FT_Library library) { FT_Done_FreeType(library); }
    static void doneFace(FT_Face face) { FT_Done_Face(face); }
    using Library = std::unique_ptr<FT_LibraryRec_, void (*)(FT_Library)>;
    using Face = std::unique_ptr<FT_FaceRec_, void (*)(FT_Face)>;

    Face openFace(long index) const;

    std::string mPath;
    // One FreeType instance per reader: readers on several threads share
    // nothing.
    Library mLibrary{nullptr, &FontFaceReader::doneLibrary};
    int mFaceCount = 0;
    std::string mPostScriptName;
    std::string mFamilyName;
    std::string mStyleName;
    mutable int mLastError = 0;
};

}  // namespace KYVideoEngine::Core
