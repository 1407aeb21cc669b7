#pragma once

#include <memory>

#include "tests/editor/model/ClipPackages.h"

namespace KYZUVideoEngine::Cutbench {
class GLVideoPlayer;
class MainWindow;
class TrackControllerManager;
}  // namespace KYZUVideoEngine::Cutbench

namespace kybench {

// A project of a real engine at 320 x 180 with one clip of the kind (a
// 10 s video, or a sticker of the tests' packages) selected in the main
// window's timeline; everything goes again at the end. The engine is the
// preview's, so it needs a display: without one hasEngine() is false.
class BenchProject {
public:
    explicit BenchProject(int kind);
    ~BenchProject();

    bool hasEngine() const;
    KYZUVideoEngine::Cutbench::MainWindow& window() const { return *mWindow; }
    KYZUVideoEngine::Cutbench::TrackControllerManager* timeline() const;

private:
    kytest::ClipPackages mPackages;
    bool mShown = false;
    std::unique_ptr<KYZUVideoEngine::Cutbench::MainWindow> mWindow;
    std::unique_ptr<KYZUVideoEngine::Cutbench::GLVideoPlayer> mPlayer;
};

}  // namespace kybench
