/*
 * Wraps the pixels in a FreeImage bitmap, converts them when the format needs it, saves, and
 * releases what was allocated.
 */
#include "Render/text/TextImageFile.h"

#include <FreeImage.h>

#include "Render/Core/FileUtils.h"
#include "Render/Core/StringUtils.h"
#include "Render/text/TextImage.h"

namespace KYVideoEngine::Core {

bool saveTextImage(const TextImage& image, const std::string& path) {
    if (!image.valid() || path.empty()) return false;
    // TRUE says the first row is the top one; without it the picture would be saved upside down.
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(
        const_cast<BYTE*>(image.pixels()), static_cast<int>(image.width()), static_cast<int>(image.height()),
        static_cast<int>(image.stride()), 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, TRUE);
    if (!bitmap) return false;
    const bool png = stringToUpper(fileExtension(path)) == "PNG";
    // JPEG holds no alpha: the pixels go to 24 bits first.
    FIBITMAP* saved = png ? bitmap : FreeImage_ConvertTo24Bits(bitmap);
    const bool ok = saved && FreeImage_Save(png ? FIF_PNG : FIF_JPEG, saved, path.c_str(), 0);
    // For PNG both pointers name one bitmap, which must be unloaded once only.
    if (saved && saved != bitmap) FreeImage_Unload(saved);
    FreeImage_Unload(bitmap);
    return ok;
}

}  // namespace KYVideoEngine::Core
