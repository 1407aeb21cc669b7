#pragma once

namespace KYVideoEngine::Core {

// Base of objects that keep derived data and rebuild it lazily: every change
// marks the object dirty, every read of the derived data goes through
// ensureValid first. A new object is dirty; a copy takes the flag of its
// source. Not thread-safe.
class CacheableObject {
public:
    CacheableObject() = default;
    CacheableObject(const CacheableObject&) = default;
    CacheableObject& operator=(const CacheableObject&) = default;
    virtual ~CacheableObject();

    // Recomputes the derived data; nothing to do in the base.
    virtual void rebuildCache();

    void markDirty() { mDirty = true; }
    void setDirty(bool dirty) { mDirty = dirty; }
    bool isDirty() const { return mDirty; }

    // Rebuilds when dirty and returns true; otherwise returns false. The flag
    // is cleared after the rebuild, so a rebuild that marks the object dirty
    // itself still leaves it clean.
    bool ensureValid();

private:
    bool mDirty = true;
};

}  // namespace KYVideoEngine::Core
