/*
 * Allocates both up front; a failed allocation leaves that pointer null.
 */
#include "Render/Media/FFAudioFrame.h"

namespace KYVideoEngine::Core {

FFAudioFrame::FFAudioFrame() : mPacket(av_packet_alloc()), mFrame(av_frame_alloc()) {}

}  // namespace KYVideoEngine::Core
