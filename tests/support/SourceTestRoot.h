#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace KYVideoEngine::Core {
class AVSource;
class Config;
class RenderAVLayer;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace kytest {

// A render root built from a configuration made in code, for tests of media
// sources, with layers that show its sources. The layers belong to this
// object (not to the root's layer list) and go before the root does.
class SourceTestRoot {
public:
    explicit SourceTestRoot(int width = 320, int height = 240, double fps = 25.0, uint64_t frames = 250);
    ~SourceTestRoot();
    SourceTestRoot(const SourceTestRoot&) = delete;
    SourceTestRoot& operator=(const SourceTestRoot&) = delete;

    KYVideoEngine::Core::Config& config() { return *mConfig; }
    KYVideoEngine::Core::RenderManager& root() { return *mRoot; }
    // A layer of the root that shows the source (a user of it); a negative
    // stretch plays it backwards.
    KYVideoEngine::Core::RenderAVLayer* addLayer(KYVideoEngine::Core::AVSource* source, double stretch = 1.0);

private:
    std::unique_ptr<KYVideoEngine::Core::Config> mConfig;
    std::unique_ptr<KYVideoEngine::Core::RenderManager> mRoot;
    std::vector<std::unique_ptr<KYVideoEngine::Core::RenderAVLayer>> mLayers;
};

}  // namespace kytest
