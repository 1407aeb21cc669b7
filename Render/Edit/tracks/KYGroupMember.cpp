/*
 * Reaches the group side of a track by a runtime cast, which also gives null for a null track.
 */
#include "Render/Edit/tracks/KYGroupMember.h"

#include "Render/Edit/KYZUTrack.h"

namespace KYEdit {

KYGroupMember* KYGroupMember::of(KYZUTrack* track) {
    return dynamic_cast<KYGroupMember*>(track);
}

}  // namespace KYEdit
