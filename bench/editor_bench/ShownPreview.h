#pragma once

#include <functional>
#include <string>

#include "bench/editor_bench/FrameStages.h"
#include "editor/preview/GLVideoPlayer.h"

namespace kybench {

// The preview (a widget of the size on the display, the real engine on its
// render thread) over the project model, the project made by build in its
// engine and frame 0 shown; put back when it goes.
class ShownPreview {
public:
    // What a paced play showed: the wall time to the render thread's end,
    // frames shown a second, ticks dropped and the longest gap between two
    // frames shown.
    struct PlayedRun {
        double ms = 0;
        double fps = 0;
        double droppedTicks = 0;
        double longestGapMs = 0;
    };

    // What a play with the program's sound showed: the wall time from play
    // to pause, the project's time played over it (from the frame play
    // started at to the last one shown), the largest distance in frames
    // between a frame as it was painted and the sound's position then, the
    // frames drawn and the frames skipped.
    struct SoundRun {
        double wallMs = 0;
        double playedMs = 0;
        double largestDistanceFrames = 0;
        double drawn = 0;
        double skipped = 0;
    };

    using Build = std::function<bool(KYEdit::KYZUEditManager&)>;

    ShownPreview(const Build& build, QSize size);
    ~ShownPreview();
    ShownPreview(const ShownPreview&) = delete;
    ShownPreview& operator=(const ShownPreview&) = delete;

    const std::string& error() const { return mError; }
    KYZUVideoEngine::Cutbench::GLVideoPlayer& player() { return mPlayer; }
    FrameStages& stages() { return mStages; }
    // The window system's GL of the widget's context: "EGL" or "GLX".
    std::string glIntegration() const;

    // Frame 0 drawn and shown; the next play step moves on to frame 1 (a
    // step from the frame last drawn draws nothing).
    void showFrameZero();
    // Frames 1 to frames, each play step asked once the widget painted the
    // frame before; false when it stalled.
    bool stepFrames(int frames);
    // What the render thread does for each play step that draws, for frames
    // 1 to frames one after the other on the renderer's context, under the
    // render mutex and without a paint; the milliseconds it took.
    double drawOnRenderContext(int frames);
    // Plays at the project's rate from the frame shown for ms
    // milliseconds, then pauses and waits for the render thread.
    PlayedRun play(int ms);
    // The same with the project model's sound playing (its output the paced
    // stand-in for a device when the machine has none), which the picture
    // follows, as the play button plays.
    SoundRun playWithSound(int ms);

private:
    KYZUVideoEngine::Cutbench::GLVideoPlayer mPlayer;
    FrameStages mStages;
    std::string mError;
};

}  // namespace kybench
