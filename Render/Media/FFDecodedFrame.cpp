/*
 * Allocates the packet and frame once; a failed allocation leaves null.
 */
#include "Render/Media/FFDecodedFrame.h"

namespace KYVideoEngine::Core {

FFDecodedFrame::FFDecodedFrame() : mPacket(av_packet_alloc()), mFrame(av_frame_alloc()) {}

}  // namespace KYVideoEngine::Core
