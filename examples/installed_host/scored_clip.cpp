// A host of the installed engine: a tool that cuts a video and scores it.
//
//   scored_clip VIDEO SONG MOVIE
//
// It shows the material from 1 s to 4 s of VIDEO, then the whole video at
// twice its speed (its sound keeps its pitch), with SONG under both, cut
// where the pictures end and fading out over their last second, and
// exports the 320x180 project at 25 fps to MOVIE (a ".mov" name writes a
// QuickTime movie). A SONG that cannot be used leaves the clips' own sound
// alone. It writes nothing on standard output, so that it can stand in a
// pipe; its lines, like the engine's, go to standard error.
//
// One thread does everything, with its headless GL context current. It is
// built outside the engine's tree, against an installed engine, with
// CMake (this folder's CMakeLists.txt) or pkg-config; docs/host-guide.md
// gives both ways.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"

using namespace KYEdit;

namespace {

// Every line of the tool starts with its name.
bool say(const std::string& what) {
    std::fprintf(stderr, "scored_clip: %s\n", what.c_str());
    return false;
}

// Desktop OpenGL on EGL's surfaceless platform, current on this thread
// while the object lives.
class SurfacelessContext {
public:
    ~SurfacelessContext() {
        if (mDisplay == EGL_NO_DISPLAY) return;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (mContext != EGL_NO_CONTEXT) eglDestroyContext(mDisplay, mContext);
        eglTerminate(mDisplay);
    }

    bool open() {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return say("EGL cannot open a platform display");
        mDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (mDisplay == EGL_NO_DISPLAY || !eglInitialize(mDisplay, nullptr, nullptr)) {
            mDisplay = EGL_NO_DISPLAY;
            return say("EGL has no surfaceless display");
        }
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        if (!eglBindAPI(EGL_OPENGL_API)) return say("EGL cannot bind OpenGL");
        mContext = eglCreateContext(mDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (mContext == EGL_NO_CONTEXT) return say("EGL cannot make an OpenGL context");
        if (!eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext))
            return say("EGL cannot make the context current");
        return true;
    }

private:
    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLContext mContext = EGL_NO_CONTEXT;
};

// The engine keeps a path as it is given and opens it from the process's
// working folder, so a project stored with relative paths finds its files
// only from the folder it was made in: the tool hands it absolute ones.
KYZUResource storedResource(KYZUResourceType type, const std::string& path) {
    if (path.empty()) return KYZUResource(type, path);
    return KYZUResource(type, std::filesystem::absolute(path).lexically_normal().string());
}

// The material from 1 s to 4 s of the video, shown from 0 s: the offset
// moves the visible start into the material and keeps the material's time
// 0 where it was, so the track goes into its group at 0 s after it.
KYZUMediaTrack* addCut(KYZUEditManager& manager, KYZUTrackGroup& clips, const KYZUResource& video) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUMediaTrack* cut = manager.createMediaTrack(video, 3.0, &error);
    if (!cut) return nullptr;
    cut->setOffset(1.0);
    clips.addTrack(cut, 0.0);
    return cut;
}

// The whole video at twice its speed, after the cut: 2 s of timeline. The
// sound comes with it, as fast and at its own pitch.
KYZUMediaTrack* addFastClip(KYZUEditManager& manager, KYZUTrackGroup& clips, const KYZUResource& video,
                            double start) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUMediaTrack* fast = manager.createMediaTrack(video, 0.0, &error);
    if (!fast) return nullptr;
    fast->setSpeed(2.0);
    clips.addTrack(fast, start);
    return fast;
}

// The song from 0 s. The project's length, contentMaxTime, counts every
// track, a song longer than the pictures too: cut to the pictures, it ends
// with them, and its fade-out takes their last second.
bool addSong(KYZUEditManager& manager, const KYZUResource& song, double pictures) {
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    KYZUAudioTrack* music = manager.createAudioTrack(song, 0.0, &error);
    if (!music) return say("the song makes no track (error " + std::to_string(error) + ")");
    manager.addGroupAtIndex(-1)->addTrack(music, 0.0);
    if (music->duration() > pictures) music->setDuration(pictures);
    music->setFadeOut(1.0);
    return true;
}

bool buildScoredProject(KYZUEditManager& manager, const KYZUResource& video, const KYZUResource& song) {
    KYZUTrackGroup* clips = manager.addGroupAtIndex(0);
    KYZUMediaTrack* cut = addCut(manager, *clips, video);
    if (!cut) return say("the video makes no track");
    KYZUMediaTrack* fast = addFastClip(manager, *clips, video, cut->startTime() + cut->duration());
    if (!fast) return say("the video makes no second track");
    const double pictures = clips->contentMaxTime(false);
    if (song.isValid()) addSong(manager, song, pictures);
    manager.setDuration(manager.contentMaxTime(false));
    return true;
}

// bitsPerPixel 0 takes the encoder's own rate control; the name's suffix
// chooses the container.
bool writeMovie(KYZUEditManager& manager, const std::string& movie) {
    if (manager.exportVideo(movie, 0.0f)) return true;
    return say("cannot write the movie '" + movie + "' (" + manager.lastExportErrorDetail() + ")");
}

bool cutAndScore(const std::string& videoPath, const std::string& songPath, const std::string& movie) {
    const KYZUResource video = storedResource(KYZUResourceTypeMediaFile, videoPath);
    if (!video.isValid() || video.fileType() != KYZUFileTypeVideo)
        return say("cannot use '" + videoPath + "' as a video");
    const KYZUResource song = storedResource(KYZUResourceTypeAudioFile, songPath);
    if (!song.isValid()) say("cannot use '" + songPath + "' as a song: the clips keep their own sound");

    SurfacelessContext gl;
    if (!gl.open()) return false;
    // Made, used and destroyed with the context current.
    auto manager = std::make_unique<KYZUEditManager>(KYZUOptions(320, 180, 25), false, 0, -1);
    return buildScoredProject(*manager, video, song) && writeMovie(*manager, movie);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scored_clip VIDEO SONG MOVIE\n");
        return 2;
    }
    return cutAndScore(argv[1], argv[2], argv[3]) ? 0 : 1;
}
