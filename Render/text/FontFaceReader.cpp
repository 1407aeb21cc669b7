/*
 * Examines the faces of a font file through a FreeType library of its own. The constructor counts
 * the faces, and readFace relies on that count, then opens one face for the length of the call to
 * take its names.
 */
#include "Render/text/FontFaceReader.h"

#include <climits>

namespace KYVideoEngine::Core {

FontFaceReader::FontFaceReader(const std::string& path) : mPath(path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    mLibrary.reset(library);
    // Face index -1 only tests the file and tells how many faces it holds.
    if (Face probe = openFace(-1))
        mFaceCount = probe->num_faces > INT_MAX ? INT_MAX : static_cast<int>(probe->num_faces);
}

FontFaceReader::~FontFaceReader() = default;

FontFaceReader::Face FontFaceReader::openFace(long index) const {
    FT_Face face = nullptr;
    mLastError = mLibrary ? FT_New_Face(mLibrary.get(), mPath.c_str(), index, &face) : FT_Err_Invalid_Library_Handle;
    if (mLastError != 0) face = nullptr;
    return Face(face, &FontFaceReader::doneFace);
}

bool FontFaceReader::readFace(int index) {
    // Cleared before any check, so a failed read can't leave the names of the face read before.
    mPostScriptName.clear();
    mFamilyName.clear();
    mStyleName.clear();
    if (index < 0 || index >= mFaceCount) return false;
    Face face = openFace(index);
    if (!face) return false;
    if (const char* name = FT_Get_Postscript_Name(face.get())) mPostScriptName = name;
    if (face->family_name) mFamilyName = face->family_name;
    if (face->style_name) mStyleName = face->style_name;
    // A face with bitmaps only gives false here, although its names have been filled in.
    return FT_IS_SCALABLE(face.get());
}

}  // namespace KYVideoEngine::Core
