// This binary replaces the global allocation functions with counting ones, so
// that a test can prove a stretch of code allocates nothing. It is kept apart
// from the other core tests so that their allocations stay under the
// sanitizers' own allocator checks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "Render/Core/ProgressInterpolator.h"

namespace {

std::atomic<long> gAllocations{0};

void* countedAllocation(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace KYVideoEngine::Core;

TEST(EasingAllocation, EvaluatingCurvesAllocatesNothing) {
    std::vector<std::unique_ptr<ProgressInterpolator>> curves;
    for (unsigned type = 0; type < kInterpolatorTypeCount; ++type) curves.push_back(createInterpolator(type));

    // The counter itself must see allocations, or the check below proves nothing.
    const long beforeProbe = gAllocations.load();
    auto probe = createInterpolator(5);
    ASSERT_GT(gAllocations.load(), beforeProbe);

    volatile float sink = 0.0f;
    const long before = gAllocations.load();
    for (const auto& curve : curves) {
        for (int i = -10; i <= 30; ++i) sink = sink + curve->interpolate(static_cast<float>(i) / 20.0f);
    }
    EXPECT_EQ(gAllocations.load(), before);
}
