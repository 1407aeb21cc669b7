#include "Render/Edit/export/KYVideoExporter.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/GL/FullScreenRenderPass.h"

namespace KYEdit {

namespace {

// Draws the output turned over for as long as it lives: GL reads rows
// bottom up, the movie wants the top row first. That holds whichever way
// the host has its preview turned (a host that draws flipped already has
// the rows the movie wants, so turning its picture once more would give an
// upside-down movie). Whatever the run's outcome, the preview is drawn as
// the host asked again afterwards.
class OutputFlipGuard {
public:
    OutputFlipGuard(ZuEditRender* root, bool hostFlip) : mRoot(root), mHostFlip(hostFlip) { set(true); }
    ~OutputFlipGuard() { set(mHostFlip); }
    OutputFlipGuard(const OutputFlipGuard&) = delete;
    OutputFlipGuard& operator=(const OutputFlipGuard&) = delete;

private:
    void set(bool flip) {
        if (!mRoot) return;
        if (KYVideoEngine::Core::FullScreenRenderPass* output = mRoot->backgroundPass())
            output->setFlip(flip);
    }

    ZuEditRender* mRoot;
    bool mHostFlip;
};

}  // namespace

bool KYEditManagerInternal::exportVideo(const std::string& path, float bitsPerPixel) {
    OutputFlipGuard flip(mRenderRoot, mFlip);
    KYVideoExporter exporter(this, path);
    exporter.setBitsPerPixel(bitsPerPixel);
    exporter.setCallback(mExportCallback);
    const bool written = exporter.run();
    mLastExportTimes = exporter.times();
    return written;
}

}  // namespace KYEdit
