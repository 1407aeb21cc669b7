#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KYVideoEngine::Core {

struct VideoSequenceData;
class VideoSequenceDelegate;

// What the decoded-frame cache reads of a media source when it registers
// it. The pointers are borrowed for the registration only: the cache keeps
// its own copies of the bytes and of the sequence.
struct CacheSourceInfo {
    std::string mKey;
    // AVSource's source type (only 1, files, is cached) and media kind.
    int32_t mSourceType = 0;
    int32_t mMediaType = 0;
    std::string mPath;
    // The frame files of an image sequence.
    std::vector<std::string> mImageFiles;
    // Encoded bytes of an in-memory image.
    const uint8_t* mImageData = nullptr;
    size_t mImageDataSize = 0;
    const VideoSequenceData* mVideoSequence = nullptr;
    VideoSequenceDelegate* mSequenceDelegate = nullptr;
};

}  // namespace KYVideoEngine::Core
