/*
 * Checks that ensureValid rebuilds only when the object is dirty and returns whether it did.
 * CountingCache counts the rebuilds and can mark itself dirty in the middle of one.
 */
#include <gtest/gtest.h>

#include "Render/Core/CacheableObject.h"

using KYVideoEngine::Core::CacheableObject;

namespace {

class CountingCache : public CacheableObject {
public:
    void rebuildCache() override {
        ++rebuilds;
        if (markDirtyWhileRebuilding) markDirty();
    }

    int rebuilds = 0;
    bool markDirtyWhileRebuilding = false;
};

}  // namespace

TEST(CacheableObject, RebuildsOncePerChange) {
    CountingCache cache;
    EXPECT_TRUE(cache.isDirty());
    EXPECT_TRUE(cache.ensureValid());
    EXPECT_EQ(cache.rebuilds, 1);
    EXPECT_FALSE(cache.isDirty());
    EXPECT_FALSE(cache.ensureValid());
    EXPECT_EQ(cache.rebuilds, 1);

    cache.markDirty();
    EXPECT_TRUE(cache.ensureValid());
    EXPECT_EQ(cache.rebuilds, 2);

    cache.setDirty(true);
    // Clearing the flag by hand cancels the pending rebuild.
    cache.setDirty(false);
    EXPECT_FALSE(cache.ensureValid());
    EXPECT_EQ(cache.rebuilds, 2);
}

TEST(CacheableObject, ARebuildThatMarksDirtyStillEndsClean) {
    CountingCache cache;
    // The flag must end up clear after the rebuild, or every later ensureValid would rebuild
    // again.
    cache.markDirtyWhileRebuilding = true;
    EXPECT_TRUE(cache.ensureValid());
    EXPECT_FALSE(cache.isDirty());
    EXPECT_FALSE(cache.ensureValid());
    EXPECT_EQ(cache.rebuilds, 1);
}

TEST(CacheableObject, ACopyTakesTheFlagOfItsSource) {
    CountingCache clean;
    clean.ensureValid();
    CountingCache copy(clean);
    EXPECT_FALSE(copy.isDirty());

    // The base class can be used by itself, and its ensureValid still reports a rebuild.
    CacheableObject base;
    EXPECT_TRUE(base.ensureValid());
    EXPECT_FALSE(base.isDirty());
}
