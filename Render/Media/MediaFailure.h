#pragma once

#include <optional>
#include <string>

#include "Render/Media/MediaFileState.h"

namespace KYVideoEngine::Core {

// A reader's failure on its media file (gone, unreadable, not media), kept
// with the state of the file it failed on: the failure is said once, not
// once a frame, and the reader is tried again only once the file changed
// (put back, given its permissions again, replaced). Not locked: its owner
// guards it with the lock of the reader it is about.
class MediaFailure {
public:
    // Notes a failure on the file at path; true when it is a new one (none
    // was noted, or the file changed since), which the caller then logs.
    bool note(const std::string& path);
    // True when a failure is noted and the file at path changed since; the
    // failure is then forgotten and the caller tries the reader again.
    bool fileChanged(const std::string& path);
    bool failed() const { return mState.has_value(); }
    // The reader works again.
    void clear() { mState.reset(); }

private:
    std::optional<MediaFileState> mState;
};

}  // namespace KYVideoEngine::Core
