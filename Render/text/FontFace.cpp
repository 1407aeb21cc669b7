/*
 * Opens a font face through the calling thread's FreeType library and closes it on destruction,
 * holding a share of that library in between.
 */
#include "Render/text/FontFace.h"

#include "Render/text/FontLibrary.h"

namespace KYVideoEngine::Core {

FontFace::FontFace(std::shared_ptr<FontLibrary> library, FT_Face face, std::string path, long index)
    : mLibrary(std::move(library)), mFace(face), mPath(std::move(path)), mIndex(index) {}

FontFace::~FontFace() {
    // Runs before the members are destroyed, so mLibrary is still held while the face is closed.
    FT_Done_Face(mFace);
}

std::unique_ptr<FontFace> FontFace::open(const std::string& path, long index, FT_Error* error) {
    auto library = FontLibrary::forThisThread();
    FT_Face face = nullptr;
    const FT_Error result = library->handle() ? FT_New_Face(library->handle(), path.c_str(), index, &face)
                                              : FT_Err_Invalid_Library_Handle;
    // Stored on success too, as 0, so the caller's variable never keeps an old code.
    if (error) *error = result;
    if (result || !face) return nullptr;
    return std::unique_ptr<FontFace>(new FontFace(std::move(library), face, path, index));
}

}  // namespace KYVideoEngine::Core
