#pragma once

#include <atomic>

namespace KYEdit {

// A pointer that one thread sets once, on first use, while another reads
// it: a track's effect managers are made by the host's editing thread while
// the drawing thread asks whether they exist. The owner deletes the object.
template <class T>
class KYLazyPointer {
public:
    KYLazyPointer() = default;
    KYLazyPointer(const KYLazyPointer&) = delete;
    KYLazyPointer& operator=(const KYLazyPointer&) = delete;

    KYLazyPointer& operator=(T* object) {
        mObject.store(object, std::memory_order_release);
        return *this;
    }
    T* get() const { return mObject.load(std::memory_order_acquire); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    std::atomic<T*> mObject{nullptr};
};

}  // namespace KYEdit
