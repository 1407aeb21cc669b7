#pragma once

#include <cstdint>
#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYEdit {

class KYCompositeImpl;

// The render composition of a child composite, registered in the project's
// render root under the composite's uuid. Rendering it draws its composite;
// it is drawn when a media track shows it.
class CompositeComp : public KYVideoEngine::Core::RenderComp {
public:
    CompositeComp(KYCompositeImpl* owner, KYVideoEngine::Core::RenderComp* root, int width, int height,
                  int64_t frames, std::string name);
    ~CompositeComp() override;

    // Also publishes the frame it stands on to its composite.
    bool setCurrentTime(const KYVideoEngine::Core::TimeUnit& time) override;
    // Draws the owner's frame; takes no lock (the parent's frame holds it).
    void render(KYVideoEngine::Core::GLTexture input, const KYVideoEngine::Core::TimeUnit& time) override;
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& time,
                             KYVideoEngine::Core::FrameRequestMap& requests) override;

    KYCompositeImpl* owner() const { return mOwner; }

private:
    KYCompositeImpl* mOwner;
};

}  // namespace KYEdit
