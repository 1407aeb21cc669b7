/*
 * Starts one FreeType instance per thread and shuts it down when the last shared holder lets go.
 */
#include "Render/text/FontLibrary.h"

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

FontLibrary::FontLibrary() {
    const FT_Error error = FT_Init_FreeType(&mLibrary);
    if (error) {
        logError("TextBuilder: FreeType failed to start (err=%u)", static_cast<unsigned>(error));
        // A null handle marks the failure and keeps the destructor from calling FT_Done_FreeType.
        mLibrary = nullptr;
    }
}

FontLibrary::~FontLibrary() {
    if (mLibrary) FT_Done_FreeType(mLibrary);
}

std::shared_ptr<FontLibrary> FontLibrary::forThisThread() {
    thread_local std::shared_ptr<FontLibrary> library = std::make_shared<FontLibrary>();
    return library;
}

}  // namespace KYVideoEngine::Core
