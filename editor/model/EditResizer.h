#pragma once

namespace KYEdit {
class KYZUEditManager;
}

namespace KYZUVideoEngine::Cutbench {

// How the project model resizes the engine's project. The engine's own
// resize is not virtual, so the model calls it through this; tests put in
// one that records the call or fails.
class EditResizer {
public:
    virtual ~EditResizer() = default;
    // True when the project was rebuilt at the size. Called with the engine
    // lock held.
    virtual bool resetEditSize(KYEdit::KYZUEditManager& manager, int width, int height, bool force) = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
