#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Render/GL/FrameOutput.h"

namespace KYVideoEngine::Core {
class FullScreenRenderPass;
class GLRenderDestination;
class PixelReadback;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// Where an export's frames end: each frame's last pass draws the picture
// over the background into one of a ring of targets of the movie's size,
// turned over so that the bottom-up read gives the top row first, and the
// frames are read back from there through pixel buffer objects. A frame is
// read only after the next one was drawn, so that its read-back lands while
// the next frame is drawn, and the targets and read-back buffers hold
// several frames in flight. Everything runs on the drawing thread with the
// GL context current.
class KYExportFrameOutput : public KYVideoEngine::Core::FrameOutput {
public:
    // A read-back picture: tightly packed rows, the top row first.
    using Take = std::function<void(const uint8_t* bytes, size_t size)>;

    KYExportFrameOutput(int width, int height);
    ~KYExportFrameOutput() override;
    KYExportFrameOutput(const KYExportFrameOutput&) = delete;
    KYExportFrameOutput& operator=(const KYExportFrameOutput&) = delete;

    // Whether the targets and read-back buffers could be made.
    bool isValid() const;
    size_t pictureBytes() const;

    // Before the owner draws a frame, and after: the frame is then in
    // flight. A frame the owner did not hand over shows nothing.
    void beginFrame();
    void endFrame();
    // Frames drawn whose pictures were not taken yet.
    size_t inFlight() const;
    // Whether the next endFrame needs the oldest picture taken first.
    bool isFull() const;
    // Hands the oldest frame's picture to take; false when there is none or
    // it could not be read back.
    bool takeOldest(const Take& take);

    void drawFrame(KYVideoEngine::Core::GLTexture picture,
                   const KYVideoEngine::Core::Color& background) override;

private:
    // Starts the read-back of the oldest drawn frame not being read yet.
    bool readNext();

    int mWidth;
    int mHeight;
    std::vector<std::unique_ptr<KYVideoEngine::Core::GLRenderDestination>> mTargets;
    std::unique_ptr<KYVideoEngine::Core::FullScreenRenderPass> mPass;
    std::unique_ptr<KYVideoEngine::Core::PixelReadback> mReadback;
    // Targets drawn and not read yet, oldest first (target indices).
    std::vector<size_t> mDrawn;
    size_t mNext = 0;
    bool mFrameDrawn = false;
    bool mReadFailed = false;
};

}  // namespace KYEdit
