#include "editor/helper/ProjectFrameRate.h"

#include <atomic>

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kDefaultFps = 25;

std::atomic<const ProjectFrameRate*> gSource{nullptr};

}  // namespace

int ProjectFrameRate::current() {
    const ProjectFrameRate* source = gSource.load(std::memory_order_acquire);
    return source ? source->fps() : kDefaultFps;
}

void ProjectFrameRate::setSource(const ProjectFrameRate* source) {
    gSource.store(source, std::memory_order_release);
}

}  // namespace KYZUVideoEngine::Cutbench
