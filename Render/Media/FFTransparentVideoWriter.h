#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Render/Media/FFEncoder.h"
#include "Render/Media/FFOutputFile.h"
#include "Render/Media/FFRgbaConverter.h"
#include "Render/Media/MediaWriter.h"

namespace KYVideoEngine::Core {

// Writes video that keeps the alpha channel of its RGBA frames: Apple ProRes
// 4444 for a ".mov" file (any letter case), VP8 with alpha for every other
// name. The bit rate is width * height * fps; no factor applies.
class FFTransparentVideoWriter : public MediaWriter {
public:
    static constexpr int32_t kCodecProRes4444 = 4;
    static constexpr int32_t kCodecVp8 = 2;

    explicit FFTransparentVideoWriter(const std::string& path);
    ~FFTransparentVideoWriter() override;

    void setBitRateFactor(float) override {}
    bool addVideoStream(int32_t width, int32_t height, float fps, int32_t* error) override;
    bool open() override;
    int32_t finish() override;
    int32_t unsupportedOperation(int32_t, int32_t, int32_t) override { return -1; }
    int32_t writeVideoFrame(const uint8_t* rgba, int32_t pts, int32_t unused, int32_t* gotPacket) override;
    // The same for a buffer of known size: -1 when it holds less than one picture.
    int32_t writeVideoFrame(const uint8_t* rgba, size_t size, int32_t pts, int32_t unused,
                            int32_t* gotPacket);

    // kCodecProRes4444 or kCodecVp8, chosen from the file name.
    int32_t codecKind() const { return mCodecKind; }
    int32_t packetCount() const { return mNumPacket; }
    // The opened encoder's context (null when none opened).
    const AVCodecContext* videoCodecContext() const;

private:
    // Logs the creation first, so that the line comes before any error of the
    // output context.
    static const std::string& announce(const std::string& path);
    int32_t encodeVideo(AVFrame* frame, int32_t* gotPacket);

    int32_t mCodecKind;
    FFOutputFile mOutput;
    std::unique_ptr<FFRgbaConverter> mRgbaToTarget;
    std::unique_ptr<FFEncoder> mVideoCodec;
    AVStream* mVideoStream = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mNumPacket = 0;
    bool mHasVideo = false;
};

}  // namespace KYVideoEngine::Core
