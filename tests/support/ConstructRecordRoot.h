#pragma once

#include <cstddef>
#include <vector>

#include "Render/Graph/RenderManager.h"
#include "Render/Template/DynamicConstructResult.h"

namespace kytest {

// A render root that answers fixed construct records of a dynamic template
// (media group index -> layers and the compositions holding them), as the
// template player's root does once it has laid its media out.
class ConstructRecordRoot : public KYVideoEngine::Core::RenderManager {
public:
    using RenderManager::RenderManager;

    std::vector<KYVideoEngine::Core::DynamicConstructResult>& records() { return mRecords; }

    KYVideoEngine::Core::DynamicConstructResult* replaceableAsset(size_t index) override {
        return index < mRecords.size() ? &mRecords[index] : nullptr;
    }

private:
    std::vector<KYVideoEngine::Core::DynamicConstructResult> mRecords;
};

}  // namespace kytest
