#pragma once

#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/FrameRequestMap.h"
#include "Render/Media/VideoSourceMetadata.h"

namespace KYVideoEngine::Core {

class RenderManager;

// What the decoded-frame cache needs of the render root it serves: the
// root's frame rate, the source times the root's layers will ask for at a
// composition time, the per-path media metadata of the root's render
// settings, and the context handles its decoders are given. The cache calls
// it only on the thread that renders (the pool threads use the handles
// taken at start).
class SourceManagerHost {
public:
    // Source key -> source times (seconds; 0 for still images, the file
    // index for image sequences).
    using FrameRequests = FrameRequestMap;

    virtual ~SourceManagerHost();

    // The frame rate of the root's configuration.
    virtual double frameRate() = 0;
    // Adds what the root's layers will fetch at the composition time.
    virtual void collectSourceFrames(const TimeUnit& time, FrameRequests& requests) = 0;
    // Metadata of a video or GIF file, read once per path.
    virtual VideoSourceMetadata videoMetadata(const std::string& path) = 0;
    virtual VideoSourceMetadata gifMetadata(const std::string& path) = 0;
    // Forgets what was read of the file at path, which changed since.
    virtual void forgetMetadata(const std::string& path);
    // The GL context handle handed on to video-sequence decoders.
    virtual void* glContext() = 0;
    // The root handed to the providers as their context.
    virtual RenderManager* renderContext() = 0;
};

}  // namespace KYVideoEngine::Core
