#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Render/Edit/export/KYExportEncoder.h"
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
// ring of Y'CbCr targets as it is. Any other picture is, with the conversion
// on the GPU, laid over the background and turned into the movie's Y'CbCr
// 4:2:0 there too (YuvPackPass); without it, a picture of the movie's size
// is read back as it is, for the encoder to lay over the background and
// convert (one of another size is first drawn over the background into a
// ring of RGBA targets). Frames are read back through pixel buffer objects
// (1.5 bytes a pixel for Y'CbCr): a picture read as it is at once, since
// its texture is the root's to draw the next frame into; one in a target
// only after the next frame was drawn, so that its read lands while the
// next frame is drawn. Up to kInFlight frames are in flight, and pictures
// come back in the order they were drawn. Everything runs on the drawing
// thread with the GL context current.
class KYExportFrameOutput : public KYVideoEngine::Core::FrameOutput {
public:
    // A picture comes back as its bytes (valid during the call only) in the
    // form given (packed Y'CbCr 4:2:0 in the layout, the top row first; or
    // RGBA rows).
    using Take = std::function<void(const uint8_t* bytes, size_t size, const KYExportPictureForm& form)>;
    // Frames drawn and not yet taken, at most.
    static constexpr size_t kInFlight = 3;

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
    size_t inFlight() const { return mDrawn.size() + mReading.size(); }
    // Whether the next endFrame needs the oldest picture taken first.
    bool isFull() const { return inFlight() >= kInFlight; }
    // Hands the oldest frame's picture to take; false when there is none or
    // it could not be read back.
    bool takeOldest(const Take& take);
    // Whether the frame being drawn is a picture read as it is (the road of
    // a software rasteriser, whose read into a buffer object waits for the
    // frame as long as one into memory does): endFrameInto then ends it.
    bool readsAsItIs() const { return mFrameAsItIs; }
    // Ends such a frame once every earlier one was taken: its picture
    // (pictureBytes() at most) is read straight into the memory that
    // memory() gives, in the form it writes into form. False, without
    // asking for memory, when the frame cannot be read so.
    bool endFrameInto(const std::function<uint8_t*()>& memory, KYExportPictureForm& form);

    void drawFrame(KYVideoEngine::Core::GLTexture picture, int width, int height,
                   const KYVideoEngine::Core::Color& background) override;
    bool drawPlanes(KYVideoEngine::Core::GLTexture planes, const KYVideoEngine::Core::Yuv420Layout& layout,
                    const KYVideoEngine::Core::YuvColorSpace& colour) override;

private:
    enum class Form { Yuv, Rgba };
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
    // Starts reading the frame's picture from its own texture.
    bool readAsItIs();

    KYVideoEngine::Core::Yuv420Layout mLayout;
    KYVideoEngine::Core::YuvColorSpace mColour;
    KYVideoEngine::Core::YuvTransform mToYuv;
    bool mConvertOnGpu;
    std::array<Ring, 2> mRings;
    std::unique_ptr<KYVideoEngine::Core::YuvPackPass> mPack;
    std::unique_ptr<KYVideoEngine::Core::FullScreenRenderPass> mOver;
    // The framebuffers the decoded planes are copied from and a picture is
    // read from as it is, pointed at the frame's texture each time.
    std::unique_ptr<KYVideoEngine::Core::GLRenderDestination> mPlanesSource;
    std::unique_ptr<KYVideoEngine::Core::GLRenderDestination> mPictureSource;
    std::deque<Drawn> mDrawn;
    std::deque<KYExportPictureForm> mReading;
    // The frame being drawn: whether the owner handed it over, in which
    // form, and the picture to read as it is.
    bool mFrameDrawn = false;
    Form mFrameForm = Form::Yuv;
    bool mFrameAsItIs = false;
    KYVideoEngine::Core::GLTexture mFramePicture;
    KYExportPictureForm mFramePictureForm;
    bool mReadFailed = false;
};

}  // namespace KYEdit
