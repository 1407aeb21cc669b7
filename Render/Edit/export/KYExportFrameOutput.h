#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Render/GL/Yuv420Layout.h"
#include "Render/GL/YuvTransform.h"
#include "Render/Media/FrameOutput.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {
class FullScreenRenderPass;
class GLRenderDestination;
class PixelReadback;
class YuvPackPass;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// Where an export's frames end. A frame that comes as decoded planes in the
// movie's size and colour rules is copied (a framebuffer blit) into one of a
// ring of Y'CbCr targets as it is; any other picture is laid over the background and, with
// the conversion on the GPU, turned into the movie's Y'CbCr 4:2:0 there too
// (YuvPackPass), or else drawn as RGBA into a ring of RGBA targets for the
// encoder to convert. Frames are read back from their target through pixel
// buffer objects (1.5 bytes a pixel for Y'CbCr), each only after the next
// frame was drawn, so that its read-back lands while the next frame is
// drawn; targets and read-back buffers hold several frames in flight, and
// pictures come back in the order they were drawn. Everything runs on the
// drawing thread with the GL context current.
class KYExportFrameOutput : public KYVideoEngine::Core::FrameOutput {
public:
    // How a picture comes back: packed Y'CbCr 4:2:0 in the layout (the top
    // row first), or RGBA rows (the top row first).
    enum class Form { Yuv, Rgba };
    using Take = std::function<void(const uint8_t* bytes, size_t size, Form form)>;

    // layout and colour: the movie's; convertOnGpu: whether pictures that
    // come as RGBA are turned into Y'CbCr here.
    KYExportFrameOutput(const KYVideoEngine::Core::Yuv420Layout& layout,
                        const KYVideoEngine::Core::YuvColorSpace& colour, bool convertOnGpu);
    ~KYExportFrameOutput() override;
    KYExportFrameOutput(const KYExportFrameOutput&) = delete;
    KYExportFrameOutput& operator=(const KYExportFrameOutput&) = delete;

    // Whether the read-back buffers could be made.
    bool isValid() const;
    // The largest picture that comes back.
    size_t pictureBytes() const;

    // Before the owner draws a frame, and after: the frame is then in
    // flight. A frame the owner did not hand over shows black.
    void beginFrame();
    void endFrame();
    // Whether the next endFrame needs the oldest picture taken first.
    bool isFull() const;
    // Hands the oldest frame's picture to take; false when there is none or
    // it could not be read back.
    bool takeOldest(const Take& take);

    void drawFrame(KYVideoEngine::Core::GLTexture picture,
                   const KYVideoEngine::Core::Color& background) override;
    bool drawPlanes(KYVideoEngine::Core::GLTexture planes, const KYVideoEngine::Core::Yuv420Layout& layout,
                    const KYVideoEngine::Core::YuvColorSpace& colour) override;

private:
    struct Ring {
        std::vector<std::unique_ptr<KYVideoEngine::Core::GLRenderDestination>> targets;
        std::unique_ptr<KYVideoEngine::Core::PixelReadback> readback;
        size_t next = 0;
    };
    struct Drawn {
        Form form;
        size_t target;
    };

    Ring& ring(Form form) { return mRings[form == Form::Yuv ? 0 : 1]; }
    // The next target of the form's ring, bound (made on first use).
    KYVideoEngine::Core::GLRenderDestination* bindNext(Form form);
    // Starts the read-back of the oldest drawn frame not being read yet.
    bool readNext();

    KYVideoEngine::Core::Yuv420Layout mLayout;
    KYVideoEngine::Core::YuvColorSpace mColour;
    KYVideoEngine::Core::YuvTransform mToYuv;
    bool mConvertOnGpu;
    std::array<Ring, 2> mRings;
    std::unique_ptr<KYVideoEngine::Core::YuvPackPass> mPack;
    std::unique_ptr<KYVideoEngine::Core::FullScreenRenderPass> mOver;
    // The framebuffer the decoded planes are copied from.
    std::unique_ptr<KYVideoEngine::Core::GLRenderDestination> mPlanesSource;
    std::deque<Drawn> mDrawn;
    std::deque<Form> mReading;
    // The frame being drawn: whether the owner handed it over, in which form.
    bool mFrameDrawn = false;
    Form mFrameForm = Form::Yuv;
    bool mReadFailed = false;
};

}  // namespace KYEdit
