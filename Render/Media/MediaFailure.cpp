/*
 * Compares the file's present state with the one kept from the last failure, so repeated calls on
 * an unchanged file return false.
 */
#include "Render/Media/MediaFailure.h"

namespace KYVideoEngine::Core {

bool MediaFailure::note(const std::string& path) {
    const MediaFileState now = MediaFileState::of(path);
    const bool known = mState && *mState == now;
    mState = now;
    return !known;
}

bool MediaFailure::fileChanged(const std::string& path) {
    if (!mState || *mState == MediaFileState::of(path)) return false;
    mState.reset();
    return true;
}

}  // namespace KYVideoEngine::Core
