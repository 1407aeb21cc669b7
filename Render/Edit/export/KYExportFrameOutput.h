#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Render/Edit/export/KYExportEncoder.h"
#include "Render/GL/TextureReadback.h"
#include "Render/GL/Yuv420Layout.h"
#include "Render/GL/YuvTransform.h"
#include "Render/Media/FrameOutput.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {
class FullScreenRenderPass;
class KYPixelData;
class GLRenderDestination;
class PixelReadback;
class YuvPackPass;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// Where an export's frames end, and how they come back into memory, in the
// order they were drawn.
//
// A frame that is a source's decoded picture as it is, in the movie's size
// and colour rules, is taken from the decoded-frame cache's memory without
// being uploaded (takeDecoded): its planes go to the encoder as they are,
// held until it has them. The other frames take the GL road below.
//
// A frame that comes as decoded planes in the movie's size and colour rules
// is copied (a framebuffer blit) into one of a ring of Y'CbCr targets as it
// is. Any other picture is, with the conversion on the GPU, laid over the
// background and turned into the movie's Y'CbCr 4:2:0 there too
// (YuvPackPass). Without it, a picture of the movie's size comes back as it
// is, for the encoder to lay over the background and convert: the root's
// own picture is kept (the root draws on into another texture) and read
// during the next frame; a picture the root does not own is read at once,
// since the next frame may draw over it. A picture of another size is
// first drawn over the background into a ring of RGBA targets.
//
// Ring targets come back through pixel buffer objects (1.5 bytes a pixel
// for Y'CbCr), each read begun once the next frame was drawn, so that it
// lands while the frames after it draw. A kept picture is read straight
// into memory in the next frame's last pass, while that frame's drawing is
// still being recorded: a software rasteriser (the one road that converts
// on the CPU) reads it without waiting for the next frame, which it renders
// after the pass, while the encoder takes this one. Up to kInFlight frames
// are in flight. Everything runs on the drawing thread with the GL context
// current.
class KYExportFrameOutput : public KYVideoEngine::Core::FrameOutput {
public:
    // Where pictures are read to: a free buffer of pictureBytes() (taking
    // one may wait for it), and back when it holds no picture after all.
    struct Memory {
        std::function<uint8_t*()> take;
        std::function<void(uint8_t*)> giveBack;
    };
    // A picture back in memory (a buffer from Memory::take), in its form:
    // packed Y'CbCr 4:2:0 in the layout, the top row first, or RGBA rows.
    // Or a decoded frame taken as it is (decoded set, bytes null): packed
    // Y'CbCr 4:2:0 in the movie's layout.
    struct Picture {
        uint8_t* bytes = nullptr;
        KYExportPictureForm form;
        std::shared_ptr<const KYVideoEngine::Core::KYPixelData> decoded;
    };
    // Frames drawn and not yet taken, at most.
    static constexpr size_t kInFlight = 3;

    // The largest picture that comes back for a movie of the layout.
    static size_t pictureBytes(const KYVideoEngine::Core::Yuv420Layout& layout);

    // layout and colour: the movie's; convertOnGpu: whether pictures that
    // come as RGBA are turned into Y'CbCr here; takesDecoded: whether
    // decoded frames are taken from memory (else every frame is drawn).
    KYExportFrameOutput(const KYVideoEngine::Core::Yuv420Layout& layout,
                        const KYVideoEngine::Core::YuvColorSpace& colour, bool convertOnGpu, Memory memory,
                        bool takesDecoded = true);
    ~KYExportFrameOutput() override;
    KYExportFrameOutput(const KYExportFrameOutput&) = delete;
    KYExportFrameOutput& operator=(const KYExportFrameOutput&) = delete;

    // Whether frames can be taken at all (a GL context and a movie size).
    bool isValid() const;

    // Takes the memory the next frame's drawing may read pictures into (its
    // own, and a kept one's), so that the drawing never waits for a buffer:
    // a wait there would hold up what the drawing sets going (the decoding
    // of the frames after it). Called before beginFrame, outside the drawing.
    void reserve();
    // Before the owner draws a frame, and after: the frame is then in
    // flight. A frame the owner did not hand over shows black.
    void beginFrame();
    void endFrame();
    size_t inFlight() const { return mFrames.size(); }
    // Whether the oldest picture is to be taken before the next frame ends.
    bool isFull() const { return inFlight() >= kInFlight; }
    // Whether the oldest frame's picture is in memory already (taking it
    // then waits for nothing, and frees what holds it sooner).
    bool oldestIsRead() const;
    // Hands over the oldest frame's picture, reading it now if it is not
    // back yet; false when there is none or it could not be read back (the
    // memory it took, if any, is given back).
    bool takeOldest(Picture& picture);

    void drawFrame(KYVideoEngine::Core::GLTexture picture, int width, int height,
                   const KYVideoEngine::Core::Color& background) override;
    bool drawPlanes(KYVideoEngine::Core::GLTexture planes, const KYVideoEngine::Core::Yuv420Layout& layout,
                    const KYVideoEngine::Core::YuvColorSpace& colour) override;
    uint32_t keepFrame(KYVideoEngine::Core::GLTexture picture, int width, int height,
                       const KYVideoEngine::Core::Color& background) override;
    bool takeDecoded(const std::shared_ptr<const KYVideoEngine::Core::KYPixelData>& frame) override;

private:
    enum class Form { Yuv, Rgba };
    // Where a frame's picture is: in a ring target, being read into a pixel
    // buffer, kept in the texture the root gave up, or back in memory.
    enum class Stage { Drawn, Reading, Kept, Read };
    struct Ring {
        std::vector<std::unique_ptr<KYVideoEngine::Core::GLRenderDestination>> targets;
        std::unique_ptr<KYVideoEngine::Core::PixelReadback> readback;
        size_t next = 0;
    };
    struct Frame {
        Stage stage = Stage::Drawn;
        Form form = Form::Yuv;
        // The ring target (Drawn), the kept texture (Kept), the memory (Read).
        size_t target = 0;
        uint32_t texture = 0;
        // Kept: passed once the commands that drew the picture are done.
        GLsync drawn = nullptr;
        uint8_t* bytes = nullptr;
        KYExportPictureForm picture;
        // A decoded frame taken as it is (Read, no memory of ours).
        std::shared_ptr<const KYVideoEngine::Core::KYPixelData> decoded;
        bool failed = false;
    };

    Ring& ring(Form form) { return mRings[form == Form::Yuv ? 0 : 1]; }
    // Whether a picture of the size comes back as it is, for the encoder to
    // convert.
    bool takesAsItIs(int width, int height) const;
    // The next target of the form's ring, bound (made, with its read-back
    // buffers, on first use); null when they cannot be made.
    KYVideoEngine::Core::GLRenderDestination* bindNext(Form form);
    // Makes the frame being drawn a picture in the form's next ring target,
    // or a failed frame.
    void drawnInto(Form form);
    // Reads every kept picture into memory; the next frame's drawing waits.
    void readKept();
    // Reads one kept picture into memory, once its drawing is done, and
    // takes its texture back as a spare.
    void readKeptFrame(Frame& frame);
    // Reads the texture's picture into memory: the frame is then Read, or
    // failed.
    void readNow(uint32_t texture, Frame& frame);
    // Begins reading a frame drawn into a ring target into a pixel buffer.
    bool beginRead(Frame& frame);
    // Begins the read of the oldest frame that waits in a ring target.
    void beginOldestRead();
    // Takes the oldest pixel buffer read of the form into memory.
    void finishRead(Frame& frame);
    // A texture for the root to draw on into, in place of one it gave up.
    uint32_t spareTexture();
    // Memory for a picture: a reserved buffer, else one taken now.
    uint8_t* memory();

    KYVideoEngine::Core::Yuv420Layout mLayout;
    KYVideoEngine::Core::YuvColorSpace mColour;
    KYVideoEngine::Core::YuvTransform mToYuv;
    bool mConvertOnGpu;
    Memory mMemory;
    bool mTakesDecoded;
    std::array<Ring, 2> mRings;
    std::unique_ptr<KYVideoEngine::Core::YuvPackPass> mPack;
    std::unique_ptr<KYVideoEngine::Core::FullScreenRenderPass> mOver;
    // The framebuffer the decoded planes are copied from, pointed at the
    // frame's texture each time.
    std::unique_ptr<KYVideoEngine::Core::GLRenderDestination> mPlanesSource;
    KYVideoEngine::Core::TextureReadback mTextureReader;
    // Textures the root gave up whose pictures were read: the next ones to
    // give it.
    std::vector<uint32_t> mSpares;
    std::vector<uint8_t*> mReserved;
    std::deque<Frame> mFrames;
    // The frame being drawn, until endFrame puts it in line.
    bool mFrameDrawn = false;
    Frame mFrame;
};

}  // namespace KYEdit
