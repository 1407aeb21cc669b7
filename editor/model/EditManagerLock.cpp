/*
 * mModel, not mManager, records whether there is a lock to give back, since the manager can be
 * null while the lock is held.
 */
#include "editor/model/EditManagerLock.h"

#include <utility>

#include "editor/model/ProjectModel.h"

namespace KYZUVideoEngine::Cutbench {

EditManagerLock::EditManagerLock() : EditManagerLock(*ProjectModel::instance()) {}

EditManagerLock::EditManagerLock(ProjectModel& model) : mModel(&model), mManager(model.lockEditManager()) {}

EditManagerLock::~EditManagerLock() {
    unlock();
}

EditManagerLock::EditManagerLock(EditManagerLock&& other) noexcept
    : mModel(std::exchange(other.mModel, nullptr)), mManager(std::exchange(other.mManager, nullptr)) {}

EditManagerLock& EditManagerLock::operator=(EditManagerLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here goes back first; overwriting the pointers would leave it held
        // for good.
        unlock();
        mModel = std::exchange(other.mModel, nullptr);
        mManager = std::exchange(other.mManager, nullptr);
    }
    return *this;
}

void EditManagerLock::unlock() {
    if (!mModel) return;
    // mModel is cleared before the call, so the destructor after an early unlock() finds nothing
    // to release.
    std::exchange(mModel, nullptr)->unlockEditManager();
    mManager = nullptr;
}

}  // namespace KYZUVideoEngine::Cutbench
