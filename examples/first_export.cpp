// A first host of the engine, from an empty project to an exported movie.
//
// Like an editor, it draws on a thread of its own, which holds a headless GL
// context, while its main thread edits. It makes an edit manager for a
// 1280x720 project at 25 fps and, while the drawing thread previews, lays on
// it a video clip that blends into a picture through a transition package,
// a title that fades in and a sound. It draws the title's frame and checks
// that the title is there, then exports the project to an MP4 file, the
// main thread showing the progress (Ctrl-C cancels). Given a stored project
// instead, it draws and exports that.
//
//   first_export [--font FILE] VIDEO PICTURE SOUND TRANSITION MOVIE
//   first_export [--font FILE] --project PROJECT MOVIE
//
// A file that cannot be used gives one line on standard error and exit
// code 1. It includes only the engine's exported headers; docs/host-guide.md
// walks through it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"

using namespace KYEdit;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 25;
constexpr char kDefaultFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every failure ends in one line that names what could not be used.
bool fail(const std::string& what) {
    std::fprintf(stderr, "first_export: %s\n", what.c_str());
    return false;
}

// ---- the GL context and the drawing thread ----

// An OpenGL context without a window or a display server: EGL's
// surfaceless platform (Mesa), current on the thread that opens it until
// the object goes. A host with a window of its own makes its own context
// current instead; the engine only needs one current wherever it draws.
class HeadlessContext {
public:
    ~HeadlessContext() {
        if (mDisplay == EGL_NO_DISPLAY) return;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (mContext != EGL_NO_CONTEXT) eglDestroyContext(mDisplay, mContext);
        eglTerminate(mDisplay);
    }

    bool open() {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return fail("EGL cannot open a platform display");
        mDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (mDisplay == EGL_NO_DISPLAY || !eglInitialize(mDisplay, nullptr, nullptr)) {
            mDisplay = EGL_NO_DISPLAY;
            return fail("EGL has no surfaceless display");
        }
        // Desktop OpenGL with the compatibility profile, no config, no surface.
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind OpenGL");
        mContext = eglCreateContext(mDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (mContext == EGL_NO_CONTEXT) return fail("EGL cannot make an OpenGL context");
        if (!eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext))
            return fail("EGL cannot make the context current");
        return true;
    }

private:
    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLContext mContext = EGL_NO_CONTEXT;
};

// The drawing thread. It makes the GL context current on itself and runs
// the jobs the host hands it, one at a time: everything that makes, draws
// or deletes GL objects (the edit manager's draw, export and destruction)
// is such a job. Without a context every job answers false.
class RenderThread {
public:
    RenderThread() : mThread([this] { loop(); }) {}
    ~RenderThread() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mChanged.notify_all();
        mThread.join();
    }
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Hands the job over and returns at once.
    void start(std::function<bool()> job) {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mDone; });
        mJob = std::move(job);
        mDone = false;
        mChanged.notify_all();
    }
    // Whether the job has ended, waiting at most the timeout.
    bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, timeout, [this] { return mDone; });
    }
    // The job's answer, once it has ended.
    bool wait() {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mDone; });
        return mAnswer;
    }
    bool run(std::function<bool()> job) {
        start(std::move(job));
        return wait();
    }

private:
    void loop() {
        HeadlessContext gl;
        const bool opened = gl.open();
        std::unique_lock<std::mutex> lock(mMutex);
        while (true) {
            mChanged.wait(lock, [this] { return mJob || mStopping; });
            if (!mJob) return;
            std::function<bool()> job = std::move(mJob);
            mJob = nullptr;
            lock.unlock();
            const bool answer = opened && job();
            lock.lock();
            mAnswer = answer;
            mDone = true;
            mChanged.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::function<bool()> mJob;
    bool mDone = true;
    bool mAnswer = false;
    bool mStopping = false;
    // Last: the thread starts once everything it uses exists.
    std::thread mThread;
};

// The texture the engine draws the preview into. The host owns it and
// keeps it until the edit manager is gone.
class PreviewTexture {
public:
    PreviewTexture(int width, int height) {
        glGenTextures(1, &mId);
        glBindTexture(GL_TEXTURE_2D, mId);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~PreviewTexture() { glDeleteTextures(1, &mId); }
    PreviewTexture(const PreviewTexture&) = delete;
    PreviewTexture& operator=(const PreviewTexture&) = delete;

    GLuint id() const { return mId; }

private:
    GLuint mId = 0;
};

// ---- the project ----

// A resource is probed once, when it is made: isValid tells at once whether
// the file can be used as that kind of material.
bool openResource(KYZUResource& resource, KYZUResourceType type, const std::string& path, const char* what) {
    resource = KYZUResource(type, path);
    if (!resource.isValid()) return fail(std::string("cannot use '") + path + "' as " + what);
    return true;
}

struct Material {
    KYZUResource video;
    KYZUResource picture;
    KYZUResource sound;
    KYZUResource transition;
};

bool openMaterial(Material& material, char* const* paths) {
    return openResource(material.video, KYZUResourceTypeMediaFile, paths[0], "a video") &&
           (material.video.fileType() == KYZUFileTypeVideo || fail(std::string(paths[0]) + " is no video")) &&
           openResource(material.picture, KYZUResourceTypeMediaFile, paths[1], "a picture") &&
           (material.picture.fileType() == KYZUFileTypeImage ||
            fail(std::string(paths[1]) + " is no still picture")) &&
           openResource(material.sound, KYZUResourceTypeAudioFile, paths[2], "a sound") &&
           openResource(material.transition, KYZUResourceTypeTransition, paths[3], "a transition package");
}

// What the example keeps of the project it builds.
struct Tracks {
    KYZUMediaTrack* video = nullptr;
    KYZUGenericEffect* grey = nullptr;
    KYZUTextTrack* title = nullptr;
    KYZUAudioTrack* music = nullptr;
};

// Holds the draw lock for a structural edit from the host's thread: a draw
// that comes meanwhile waits until the edit is whole. Never on the drawing
// thread itself (the lock is not re-entrant).
class DrawLock {
public:
    explicit DrawLock(KYZUEditManager& manager) : mManager(manager) { mManager.waitDrawLock(); }
    ~DrawLock() { mManager.signalDrawLock(); }
    DrawLock(const DrawLock&) = delete;
    DrawLock& operator=(const DrawLock&) = delete;

private:
    KYZUEditManager& mManager;
};

// The bottom group: two seconds of the video, with a colour adjustment,
// then the picture, the video blending into it for a second.
bool addClips(KYZUEditManager& manager, const Material& material, Tracks& tracks) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUTrackGroup* clips = manager.addGroupAtIndex(0);
    KYZUMediaTrack* video = manager.createMediaTrack(material.video, 2.0, &error);
    if (!video) return fail("the video makes no track (error " + std::to_string(error) + ")");
    KYZUMediaTrack* picture = manager.createMediaTrack(material.picture, 2.0, &error);
    if (!picture) return fail("the picture makes no track (error " + std::to_string(error) + ")");
    video->fitToComposite(true, 0);
    picture->fitToComposite(true, 0);
    clips->addTrack(video, 0.0);
    clips->addTrack(picture, 2.0);

    KYZUGenericEffect* grey = video->addGenericEffect(0, video->duration(), -1, &error);
    if (!grey) return fail("the colour adjustment cannot be added (error " + std::to_string(error) + ")");

    if (!video->setTransition(material.transition, 1.0, &error))
        return fail("the transition package does not load (error " + std::to_string(error) + ")");
    // End to end from 0, the picture starting under the transition.
    clips->arrangeTracks(true);
    tracks.video = video;
    tracks.grey = grey;
    return true;
}

// A title over the picture's last second, fading in over 0.4 s: opacity
// keyframes at milliseconds from the track's start.
bool addTitle(KYZUEditManager& manager, Tracks& tracks) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUTextTrack* title = manager.createTextTrack(1.0, &error);
    if (!title) return fail("no text track (error " + std::to_string(error) + ")");
    title->addKeyframe(0, 0, KYZUVariant(0.0f), KYZUProgressInterpolatorQuadraticEaseOut);
    title->addKeyframe(0, 400, KYZUVariant(1.0f), KYZUProgressInterpolatorLinear);
    manager.addGroupAtIndex(-1)->addTrack(title, 2.0);
    tracks.title = title;
    return true;
}

// A sound under everything: audio tracks are heard once a group lists them.
bool addSound(KYZUEditManager& manager, const KYZUResource& sound, Tracks& tracks) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUAudioTrack* music = manager.createAudioTrack(sound, 0.0, &error);
    if (!music) return fail("the sound makes no track (error " + std::to_string(error) + ")");
    manager.addGroupAtIndex(-1)->addTrack(music, 0.5);
    tracks.music = music;
    return true;
}

// The example's own project, built from the host's thread while the
// drawing thread previews: the tracks, groups, effects and times under the
// draw lock, and a length that reaches the end of the last track (the
// engine does not follow the tracks' ends by itself).
bool buildProject(KYZUEditManager& manager, const Material& material, Tracks& tracks) {
    DrawLock lock(manager);
    if (!addClips(manager, material, tracks) || !addTitle(manager, tracks) ||
        !addSound(manager, material.sound, tracks)) {
        return false;
    }
    manager.setDuration(manager.contentMaxTime(false));
    return true;
}

// Values of tracks and effects that exist: set from the host's thread
// without the lock while frames draw; each reaches the next frame whole.
void adjustProject(const Tracks& tracks) {
    tracks.grey->setFloatAttribute("saturation", -1.0f);
    if (KYZUAudio* sound = tracks.video->audio()) sound->setVolume(0.5f);
    tracks.title->setContent("Reelwick");
    tracks.title->setFontSize(120.0f);
    tracks.title->setFillColor(KYZUColor{1.0f, 1.0f, 1.0f, 1.0f});
    tracks.music->setFadeOut(0.5);
}

// A seek from the host's thread moves the preview; a text track has a size
// once a frame has laid it out, and the host reads it while frames draw.
bool waitForTitle(KYZUEditManager& manager, KYZUTextTrack& title) {
    manager.setCurrentTime(title.startTime() + 0.5);
    for (int tries = 0; tries < 500 && title.width() == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return title.width() > 0 || fail("the preview never laid the title out");
}

// An editor's session in small: the drawing thread draws the current frame
// over and over while the host's thread builds the project, sets its values
// and seeks to the title.
bool editWhilePreviewing(RenderThread& render, KYZUEditManager& manager, const Material& material) {
    std::atomic<bool> previewing{true};
    render.start([&] {
        while (previewing) manager.draw();
        return true;
    });
    Tracks tracks;
    const bool built = buildProject(manager, material, tracks);
    if (built) adjustProject(tracks);
    const bool shown = built && waitForTitle(manager, *tracks.title);
    previewing = false;
    return render.wait() && shown;
}

// A project kept as JSON text, read by the edit manager's constructor at
// the options' size (on the drawing thread, as every constructor). Text
// that is no project gives an empty project (and a warning in the log), so
// the example looks for tracks.
bool openStoredProject(RenderThread& render, std::unique_ptr<KYZUEditManager>& manager,
                       const KYZUOptions& options, GLuint preview, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read '" + path + "'");
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    render.run([&] {
        manager = std::make_unique<KYZUEditManager>(options, json, false, preview, -1);
        return true;
    });
    return (manager && !manager->tracks().empty()) || fail("'" + path + "' holds no project");
}

// ---- drawing and checking one frame ----

KYZUTextTrack* findTitle(KYZUEditManager& manager) {
    for (const auto& [id, track] : manager.tracks()) {
        if (track->type() == KYZUTrackTypeText) return dynamic_cast<KYZUTextTrack*>(track);
    }
    return nullptr;
}

// The last drawn frame as RGBA rows, the bottom row first (GL's order).
std::vector<uint8_t> readFrame(KYZUEditManager& manager) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    manager.beginReadContent();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    manager.endReadContent();
    return rgba;
}

// On the drawing thread: draws the frame at the time and checks that white
// text covers part of the title's box (the track's size is known once
// drawn, and may be read on any thread).
bool checkTitleFrame(KYZUEditManager& manager, KYZURenderTrack& title, double seconds) {
    manager.setCurrentTime(seconds);
    manager.draw();
    const std::vector<uint8_t> rgba = readFrame(manager);

    const KYZUVec2 centre = title.position();
    const int left = static_cast<int>(centre.x) - title.width() / 2;
    const int top = static_cast<int>(centre.y) - title.height() / 2;
    int white = 0;
    for (int y = std::max(top, 0); y < std::min(top + title.height(), kHeight); ++y) {
        const size_t row = static_cast<size_t>(kHeight - 1 - y) * kWidth;
        for (int x = std::max(left, 0); x < std::min(left + title.width(), kWidth); ++x) {
            const uint8_t* pixel = &rgba[(row + static_cast<size_t>(x)) * 4];
            if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200) ++white;
        }
    }
    const int box = title.width() * title.height();
    if (box == 0 || white * 20 < box) return fail("the title is not drawn");
    std::printf("first_export: frame %lld shows the title (%d of %d pixels of its box)\n",
                static_cast<long long>(manager.currentFrame()), white, box);
    return true;
}

// ---- export ----

// Set by Ctrl-C, read by the export's callback on the drawing thread: a
// lock-free atomic serves both the signal handler and the other thread.
std::atomic<bool> gCancel{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The drawing thread sets the callback and renders every frame into the
// movie while the host's thread shows the progress: the share the callback
// hands over, and the frame, read while frames draw. The callback runs on
// the drawing thread and cancels after Ctrl-C. A cancelled export leaves
// the movie's path as it was.
// The engine's words for why the last export failed, the movie's path it
// begins with left out.
std::string exportCause(const KYZUEditManager& manager, const std::string& movie) {
    std::string detail = manager.lastExportErrorDetail();
    const std::string named = movie + ": ";
    if (detail.compare(0, named.size(), named) == 0) detail.erase(0, named.size());
    return detail;
}

bool exportMovie(RenderThread& render, KYZUEditManager& manager, const std::string& movie) {
    std::signal(SIGINT, [](int) { gCancel = true; });
    auto share = std::make_shared<std::atomic<float>>(0.0f);
    render.start([&] {
        manager.setExportVideoCallback([share](float percent, KYZUExportVideoState) {
            share->store(percent);
            return gCancel.load();
        });
        return manager.exportVideo(movie, 0.25f);
    });
    while (!render.waitFor(std::chrono::milliseconds(100))) {
        std::printf("\rfirst_export: exporting %3.0f%%, frame %lld of %lld", share->load(),
                    static_cast<long long>(manager.currentFrame()), static_cast<long long>(manager.frames()));
        std::fflush(stdout);
    }
    const bool written = render.wait();
    std::printf("\rfirst_export: exporting %3.0f%%%24s\n", share->load(), "");
    if (gCancel) return fail("export cancelled");
    if (!written) return fail("cannot write the movie '" + movie + "' (" + exportCause(manager, movie) + ")");
    std::printf("first_export: %s: %lld frames, %.2f s\n", movie.c_str(),
                static_cast<long long>(manager.frames()), manager.duration());
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: first_export [--font FILE] VIDEO PICTURE SOUND TRANSITION MOVIE\n"
                 "       first_export [--font FILE] --project PROJECT MOVIE\n");
    return 2;
}

struct Inputs {
    std::string font = kDefaultFont;
    // A stored project, or empty for the example's own of the material.
    std::string project;
    Material material;
    std::string movie;
};

// The edit manager's part: made (or read) on the drawing thread, built
// from the main thread while the drawing thread previews, its title's
// frame checked, then exported.
bool makeAndExport(RenderThread& render, std::unique_ptr<KYZUEditManager>& manager, GLuint preview,
                   const Inputs& inputs) {
    KYZUOptions options(kWidth, kHeight, kFps);
    options.setDefaultFontFile(inputs.font);
    if (!inputs.project.empty()) {
        if (!openStoredProject(render, manager, options, preview, inputs.project)) return false;
    } else {
        render.run([&] {
            manager = std::make_unique<KYZUEditManager>(options, false, preview, -1);
            return true;
        });
        if (!manager || !editWhilePreviewing(render, *manager, inputs.material)) return false;
    }
    KYZUTextTrack* title = findTitle(*manager);
    if (!title) return fail("the project has no title to check");
    const double seconds = title->startTime() + title->duration() * 0.75;
    return render.run([&] { return checkTitleFrame(*manager, *title, seconds); }) &&
           exportMovie(render, *manager, inputs.movie);
}

// The drawing thread makes the preview texture first and, whatever
// happened, deletes the edit manager and the texture last, so every GL
// object lives and dies with the context current.
bool run(const Inputs& inputs) {
    RenderThread render;
    std::unique_ptr<PreviewTexture> preview;
    std::unique_ptr<KYZUEditManager> manager;
    render.run([&] {
        preview = std::make_unique<PreviewTexture>(kWidth, kHeight);
        return true;
    });
    const bool exported = preview && makeAndExport(render, manager, preview->id(), inputs);
    render.run([&] {
        manager.reset();
        preview.reset();
        return true;
    });
    return exported;
}

}  // namespace

// The main thread reads the arguments and probes the material: neither
// needs GL.
int main(int argc, char** argv) {
    std::vector<char*> args(argv + 1, argv + argc);
    Inputs inputs;
    if (args.size() >= 2 && std::string(args[0]) == "--font") {
        inputs.font = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool stored = !args.empty() && std::string(args[0]) == "--project";
    if (args.size() != (stored ? 3u : 5u)) return usage();
    inputs.movie = args.back();
    if (!std::ifstream(inputs.font)) {
        fail("cannot read the font '" + inputs.font + "'");
        return 1;
    }
    if (stored) {
        inputs.project = args[1];
    } else if (!openMaterial(inputs.material, args.data())) {
        return 1;
    }
    return run(inputs) ? 0 : 1;
}
