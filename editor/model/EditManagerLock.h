#pragma once

namespace KYEdit {
class KYZUEditManager;
}

namespace KYZUVideoEngine::Cutbench {

class ProjectModel;

// Holds the project model's engine lock (the preview renderer's render
// mutex) for a scope: every structural edit of the engine, and every read of
// its sound, runs inside one. The engine may not exist yet: editManager() is
// then null while the lock is still held. Without a registered player
// nothing is held. Whatever the path out of the scope, the lock is released
// once. The holder must not seek, pause or redraw the preview (the project
// model refuses to, with an error line). Move-only; any thread.
class EditManagerLock {
public:
    // The lock of ProjectModel::instance().
    EditManagerLock();
    explicit EditManagerLock(ProjectModel& model);
    ~EditManagerLock();
    EditManagerLock(EditManagerLock&& other) noexcept;
    EditManagerLock& operator=(EditManagerLock&& other) noexcept;
    EditManagerLock(const EditManagerLock&) = delete;
    EditManagerLock& operator=(const EditManagerLock&) = delete;

    // The engine, or null when there is none yet.
    KYEdit::KYZUEditManager* editManager() const { return mManager; }
    // Releases the lock before the scope ends; nothing when already released.
    void unlock();

private:
    ProjectModel* mModel = nullptr;
    KYEdit::KYZUEditManager* mManager = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
