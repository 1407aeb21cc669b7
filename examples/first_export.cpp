// A first host of the engine, from an empty project to an exported movie.
//
// It makes a headless GL context, an edit manager for a 1280x720 project at
// 25 fps, and lays on it a video clip that blends into a picture through a
// transition package, a title that fades in and a sound. It draws the
// title's frame and checks that the title is there, then exports the
// project to an MP4 file with a progress line (Ctrl-C cancels). Given a
// stored project instead, it draws and exports that.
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
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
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

// ---- the GL context ----

// An OpenGL context without a window or a display server: EGL's
// surfaceless platform (Mesa), current on this thread from open() until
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

// The bottom group: two seconds of the video, greyed by a colour
// adjustment, then the picture, the video blending into it for a second.
bool addClips(KYZUEditManager& manager, const Material& material) {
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
    grey->setFloatAttribute("saturation", -1.0f);
    if (KYZUAudio* sound = video->audio()) sound->setVolume(0.5f);

    if (!video->setTransition(material.transition, 1.0, &error))
        return fail("the transition package does not load (error " + std::to_string(error) + ")");
    clips->arrangeTracks(true);
    return true;
}

// A title over the picture's last second, fading in over 0.4 s: opacity
// keyframes at milliseconds from the track's start.
bool addTitle(KYZUEditManager& manager) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUTextTrack* title = manager.createTextTrack(1.0, &error);
    if (!title) return fail("no text track (error " + std::to_string(error) + ")");
    title->setContent("Reelwick");
    title->setFontSize(120.0f);
    title->setFillColor(KYZUColor{1.0f, 1.0f, 1.0f, 1.0f});
    title->addKeyframe(0, 0, KYZUVariant(0.0f), KYZUProgressInterpolatorQuadraticEaseOut);
    title->addKeyframe(0, 400, KYZUVariant(1.0f), KYZUProgressInterpolatorLinear);
    manager.addGroupAtIndex(-1)->addTrack(title, 2.0);
    return true;
}

// A sound under everything: audio tracks are heard once a group lists them.
bool addSound(KYZUEditManager& manager, const KYZUResource& sound) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUAudioTrack* music = manager.createAudioTrack(sound, 0.0, &error);
    if (!music) return fail("the sound makes no track (error " + std::to_string(error) + ")");
    music->setFadeOut(0.5);
    manager.addGroupAtIndex(-1)->addTrack(music, 0.5);
    return true;
}

// The example's own project: the clips, the title and the sound, and a
// length that reaches the end of the last of them (the engine does not
// follow the tracks' ends by itself).
std::unique_ptr<KYZUEditManager> buildProject(const KYZUOptions& options, GLuint preview,
                                              const Material& material) {
    auto manager = std::make_unique<KYZUEditManager>(options, false, preview, -1);
    if (!addClips(*manager, material) || !addTitle(*manager) || !addSound(*manager, material.sound)) {
        return nullptr;
    }
    manager->setDuration(manager->contentMaxTime(false));
    return manager;
}

// A project kept as JSON text, read at the options' size. Text that is no
// project gives an empty project (and a warning in the log), so the example
// looks for tracks.
std::unique_ptr<KYZUEditManager> openStoredProject(const KYZUOptions& options, GLuint preview,
                                                   const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot read '" + path + "'");
        return nullptr;
    }
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto manager = std::make_unique<KYZUEditManager>(options, json, false, preview, -1);
    if (manager->tracks().empty()) {
        fail("'" + path + "' holds no project");
        return nullptr;
    }
    return manager;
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

// Draws the frame in the middle of the title and checks that white text
// covers part of the title's box (the track's size is known once drawn).
bool checkTitleFrame(KYZUEditManager& manager) {
    KYZUTextTrack* title = findTitle(manager);
    if (!title) return fail("the project has no title to check");
    manager.setCurrentTime(title->startTime() + title->duration() * 0.75);
    manager.draw();
    const std::vector<uint8_t> rgba = readFrame(manager);

    const KYZUVec2 centre = title->position();
    const int left = static_cast<int>(centre.x) - title->width() / 2;
    const int top = static_cast<int>(centre.y) - title->height() / 2;
    int white = 0;
    for (int y = std::max(top, 0); y < std::min(top + title->height(), kHeight); ++y) {
        const size_t row = static_cast<size_t>(kHeight - 1 - y) * kWidth;
        for (int x = std::max(left, 0); x < std::min(left + title->width(), kWidth); ++x) {
            const uint8_t* pixel = &rgba[(row + static_cast<size_t>(x)) * 4];
            if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200) ++white;
        }
    }
    const int box = title->width() * title->height();
    if (box == 0 || white * 20 < box) return fail("the title is not drawn");
    std::printf("first_export: frame %lld shows the title (%d of %d pixels of its box)\n",
                static_cast<long long>(manager.currentFrame()), white, box);
    return true;
}

// ---- export ----

volatile std::sig_atomic_t gCancel = 0;

// Renders every frame into the movie on this thread, with the GL context
// current; the callback prints the progress and cancels after Ctrl-C. A
// cancelled export leaves the frames so far in a whole file, which the
// example removes.
bool exportMovie(KYZUEditManager& manager, const std::string& movie) {
    std::signal(SIGINT, [](int) { gCancel = 1; });
    manager.setExportVideoCallback([](float percent, KYZUExportVideoState state) {
        if (state == KYZUExportVideoStateProgress) std::printf("\rfirst_export: exporting %3.0f%%", percent);
        if (state == KYZUExportVideoStateFinish) std::printf("\n");
        std::fflush(stdout);
        return gCancel != 0;
    });
    const bool written = manager.exportVideo(movie, 0.25f);
    if (gCancel) {
        std::printf("\n");
        std::filesystem::remove(movie);
        return fail("export cancelled");
    }
    if (!written) return fail("cannot write the movie '" + movie + "'");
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

// The context first and the edit manager last, so that the manager goes
// first, while the context is still current.
bool run(const std::vector<char*>& args, const std::string& font, bool stored) {
    const std::string movie = args.back();
    if (!std::ifstream(font)) return fail("cannot read the font '" + font + "'");

    HeadlessContext gl;
    if (!gl.open()) return false;

    KYZUOptions options(kWidth, kHeight, kFps);
    options.setDefaultFontFile(font);
    PreviewTexture preview(kWidth, kHeight);
    std::unique_ptr<KYZUEditManager> manager;
    Material material;
    if (stored) {
        manager = openStoredProject(options, preview.id(), args[1]);
    } else if (openMaterial(material, args.data())) {
        manager = buildProject(options, preview.id(), material);
    }
    if (!manager) return false;
    return checkTitleFrame(*manager) && exportMovie(*manager, movie);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv + 1, argv + argc);
    std::string font = kDefaultFont;
    if (args.size() >= 2 && std::string(args[0]) == "--font") {
        font = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool stored = !args.empty() && std::string(args[0]) == "--project";
    if (args.size() != (stored ? 3u : 5u)) return usage();
    return run(args, font, stored) ? 0 : 1;
}
