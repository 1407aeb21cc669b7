#pragma once

#include <cstdint>

namespace KYEdit {

// What creating a track or adding an effect reports through its optional
// out-parameter.
enum KYZU_ERROR_CODE : int32_t {
    KYZU_ERROR_NONE = 0,
    // An unusable argument (a composite without size, a track description
    // without a type), or nothing was made.
    KYZU_ERROR_INVALID_ARGUMENT = -1,
    // The resource is not valid.
    KYZU_ERROR_INVALID_RESOURCE = -201,
    // The resource is of another kind than the operation takes.
    KYZU_ERROR_RESOURCE_TYPE = -202,
    // The track kind refuses the operation.
    KYZU_ERROR_TRACK_REFUSED = -301,
    // Audio is switched off in the options: there is no audio manager.
    KYZU_ERROR_AUDIO_DISABLED = -500,
};

// Stores code when error is given.
inline void setErrorCode(KYZU_ERROR_CODE* error, KYZU_ERROR_CODE code) {
    if (error) *error = code;
}

// The kind of a track.
enum KYZUTrackType : int32_t {
    KYZUTrackTypeMedia = 0,
    KYZUTrackTypeSticker = 1,
    KYZUTrackTypeText = 2,
    KYZUTrackTypeAudio = 3,
};

}  // namespace KYEdit
