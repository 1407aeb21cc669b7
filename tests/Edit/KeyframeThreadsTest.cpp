#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>

#include <atomic>
#include <thread>

#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"

using namespace KYEdit;

// The editing thread adds, retypes and removes keyframes while the drawing
// thread asks values and copies and writes the manager (a cloned track, a
// saved project).
TEST(EditKeyframeThreads, EditsWhileValuesAreReadCopiedAndWritten) {
    KYKeyframeManagerImpl manager(nullptr);
    manager.addKeyframe(0, KYZUVariant(0.0f), 1);
    manager.addKeyframe(1000, KYZUVariant(1.0f), 1);
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    std::thread editor([&] {
        // The edits overlap the reads, however the threads are scheduled.
        while (!reading) std::this_thread::yield();
        KYZUSegmentPath curve;
        curve.moveTo(0, 0);
        curve.lineTo(1, 1);
        for (int i = 0; i < 400; ++i) {
            const int64_t key = 100 + i % 50;
            manager.addKeyframe(key, KYZUVariant(0.5f), i % 32);
            manager.setKeyframePath(key, curve);
            manager.setKeyframeValue(key, KYZUVariant(0.25f));
            if (i % 3 == 0) manager.removeKeyframe(key);
        }
        done = true;
    });
    size_t written = 0;
    do {
        const KYZUVariant value = manager.valueAt(500);
        EXPECT_TRUE(value.isFloat());
        KYKeyframeManagerImpl copy(nullptr, manager);
        EXPECT_GE(copy.keyframeCount(), 2u);
        rapidjson::StringBuffer buffer;
        KYJsonWriter writer(buffer);
        manager.toJson(writer);
        written += buffer.GetSize();
        reading = true;
    } while (!done);
    editor.join();
    EXPECT_GT(written, 0u);
}
